// Spanish texts and dialog labels of the self-extractor, by MessageId and by control.
// Whatever is left out keeps its English text; the generator refuses a shown text left out.
#include "image/dialog_controls.h"
#include "language_table.h"

// Supplies the Spanish catalogue under "es", for Windows language 0x0C0A, whose low ten bits give
// the primary language 0x0A used as the fallback; `info` shows "Español". Message texts are UTF-8
// and keep the English conversions in order: message 14 has "%d" before "%s", and message 30 has
// "%s" followed by two "%08lx". Control labels are keyed by dialog and id. The overwrite dialog
// gets only its five buttons, since its question is set when it opens. An "&" marks the access
// key, so "E&xtraer en:" underlines x while the Unzip button keeps E. An extraWidth of 12 makes
// the 50-unit buttons 62 units wide.
extern const LanguageTable SpanishTable = {
    "es", 0x0C0A, "Español", 12,
    {
        {0, "Este autoextraíble está incompleto;\n"
            "vuelva a crear el archivo e inténtelo de nuevo."},
        {1, "Inserte el disco %d en la unidad %s."},
        {4, "Parece que falta el disco de la unidad\n"
            "o que su etiqueta es incorrecta.\n"
            "Inserte el disco número %d."},
        {5, "No se indicó ninguna contraseña"},
        {6, "La contraseña no es correcta"},
        {8, "Instalación"},
        {10, "Este archivo Zip autoextraíble de 32 bits requiere Windows 95, 98 o NT"},
        {11, "¿Cancelar la extracción?"},
        {13, "Extracción cancelada"},
        {14, "Error %d al ejecutar el comando %s"},
        {16, "El archivo %s ya existe.  ¿Desea sobrescribirlo?"},
        {17, "No se indicó ninguna carpeta."},
        {21, "%d archivo(s) extraído(s) correctamente"},
        {22, "Para extraer todos los archivos de %s en la carpeta indicada, pulse el botón "
            "Extraer."},
        {26, "El archivo %s se modificó después de cifrarse: su código de autenticación no coincide.  No se ha extraído."},
        {27, "No se encontró Tarvex en el sistema.\n"
            "\n"
            "Tarvex es un compresor Zip para Windows: crea archivos Zip, muestra su contenido y "
            "los extrae. Instálelo desde donde obtiene su software; una vez instalado, «Abrir "
            "con Tarvex» abre este archivo en él."},
        {28, "No se puede crear el archivo de salida: %s"},
        {29, "Método de compresión no admitido"},
        {30, "Zip dañado: archivo %s: CRC incorrecto %08lx (debería ser %08lx).  Causa posible: "
            "error de transferencia."},
        {31, "Encabezado Zip no válido.  Causa posible: error de transferencia."},
        {32, "No se pudo crear «%s»: extracción cancelada."},
        {33, "Error en el nombre de carpeta indicado en la línea de comandos."},
        {34, "Extrayendo %s"},
        {35, "Error al escribir en %s.  Causa posible: disco lleno."},
        {36, "Error al leer %s.  Causa posible: disco dañado o error de transferencia."},
        {37, "Error de E/S en el archivo.  Causa posible: error de transferencia."},
        {38, "Para extraer todos los archivos de %s, pulse el botón «Extraer». Los archivos se "
            "extraen en la carpeta indicada en el campo «Extraer en». Si la carpeta no existe, "
            "se crea.\n"
            "\n"
            "También puede extraer este archivo con una utilidad Zip habitual, como Tarvex o "
            "PKUNZIP."},
        {39, "El archivo Zip está dañado, incompleto o se ha modificado desde que se creó.   Si "
            "lo descargó, vuelva a descargarlo."},
        {41, "Modificadores, en mayúsculas o minúsculas y en cualquier lugar de la línea de "
            "comandos:\n"
            "\n"
            "/auto [CARPETA]\textraer de inmediato, en CARPETA o en la carpeta predeterminada\n"
            "/noauto\tesperar al usuario aunque el archivo se extraiga de inmediato\n"
            "/silent\tninguna ventana; un error termina con el código de salida 2\n"
            "/overwrite, /keep\treemplazar o conservar los archivos existentes sin preguntar\n"
            "/password TEXTO\tla contraseña (otros programas pueden verla)\n"
            "/log ARCHIVO\tanotar en ARCHIVO lo que se extrajo y lo que falló\n"
            "/language CÓDIGO\tmostrar los textos en ese idioma: de, fr, ja, ...\n"
            "-info\tmostrar el texto informativo\n"
            "/?, /help\tmostrar este texto\n"
            "-- ARGUMENTOS\tpasar el resto al programa que se ejecuta tras la extracción\n"
            "\n"
            "Códigos de salida: 0 hecho, 1 cancelado, 2 error, 3 no se pudo iniciar el programa; "
            "una vez ejecutado, el código del propio programa."},
        {42, "Este archivo está cifrado con AES, que requiere Windows 7 o posterior."},
        {43, "Este archivo Zip autoextraíble se creó con\n"
            "Tarvex Self-Extractor.\n"
            "\n"
            "Extrae sus archivos por sí mismo; no necesita ningún otro programa."},
        {45, "La unidad %s no es válida; extracción cancelada."},
        {48, "Extraer en la carpeta:"},
        {50, "El archivo Zip contiene nombres de archivo más largos de lo\n"
            "que permite Windows. Tarvex Self-Extractor no puede procesar\n"
            "este archivo Zip."},
        {51, "este archivo autoextraíble"},
    },
    {
        {kMainDialog, IDC_FOLDERLABEL, "E&xtraer en:"},
        {kMainDialog, IDC_BROWSE, "E&xaminar..."},
        {kMainDialog, IDC_OVERWRITE, "&Sobrescribir archivos sin preguntar"},
        {kMainDialog, kOkButton, "&Extraer"},
        {kMainDialog, IDC_RUNARCHIVER, "Abrir con &Tarvex"},
        {kMainDialog, kCancelButton, "&Cerrar"},
        {kMainDialog, IDC_ABOUT, "Acerca &de"},
        {kMainDialog, IDC_HELPBTN, "A&yuda"},
        {kPasswordDialog, kTitle, "Contraseña"},
        {kPasswordDialog, IDC_PWPROMPT, "Este archivo Zip está protegido con contraseña.\n"
            "\n"
            "Escriba la &contraseña:"},
        {kPasswordDialog, kOkButton, "Aceptar"},
        {kPasswordDialog, kCancelButton, "Cancelar"},
        {kOverwriteDialog, kYesButton, "&Sí"},
        {kOverwriteDialog, IDC_YESTOALL, "Sí a &todo"},
        {kOverwriteDialog, kNoButton, "&No"},
        {kOverwriteDialog, IDC_NOTOALL, "No a t&odo"},
        {kOverwriteDialog, kCancelButton, "Cancelar"},
    },
};
