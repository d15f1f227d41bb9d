// Brazilian Portuguese texts and dialog labels of the self-extractor, by MessageId and by control.
// Whatever is left out keeps its English text; the generator refuses a shown text left out.
#include "image/dialog_controls.h"
#include "language_table.h"

// The tag pt-BR and the LANGID 0x0416 agree: the low ten bits, 0x16, give Portuguese and the bits
// above give sublanguage 1, the Brazilian form. Text 30 keeps %s ahead of its two %08lx values,
// and 1 keeps %d before %s. Adjacent literals join, so the space at the end of a piece, as in 38,
// separates the words. In the main dialog, E&xtrair para: takes x as its key and &Extrair takes E.
// In 41, every line pairs a switch and its meaning across a \t.
extern const LanguageTable BrazilianPortugueseTable = {
    "pt-BR", 0x0416, "Português (Brasil)", 12,
    {
        {0, "Este autoextraível está incompleto;\n"
            "crie o arquivo novamente e tente outra vez."},
        {1, "Insira o disco %d na unidade %s."},
        {4, "Parece que o disco da unidade está\n"
            "ausente ou tem um rótulo incorreto.\n"
            "Insira o disco número %d."},
        {5, "Nenhuma senha informada"},
        {6, "A senha informada está incorreta"},
        {8, "Instalação"},
        {10, "Este arquivo Zip autoextraível de 32 bits requer Windows 95, 98 ou NT"},
        {11, "Cancelar a extração?"},
        {13, "Extração cancelada"},
        {14, "Erro %d ao executar o comando %s"},
        {16, "O arquivo %s já existe.  Substituir?"},
        {17, "Nenhuma pasta informada."},
        {21, "%d arquivo(s) extraído(s) com sucesso"},
        {22, "Para extrair todos os arquivos de %s para a pasta indicada, clique no botão Extrair."},
        {26, "O arquivo %s foi alterado depois de ser criptografado: seu código de autenticação não confere.  Ele não foi extraído."},
        {27, "O Tarvex não foi encontrado no sistema.\n"
            "\n"
            "O Tarvex é um compactador Zip para Windows: ele cria arquivos Zip, mostra o que "
            "contêm e os extrai. Instale-o a partir de onde você obtém seus programas; depois de "
            "instalado, “Abrir no Tarvex” abre este arquivo nele."},
        {28, "Não é possível criar o arquivo de saída: %s"},
        {29, "Método de compactação não suportado"},
        {30, "Zip danificado: arquivo %s: CRC incorreto %08lx (deveria ser %08lx).  Causa "
            "provável: erro de transferência."},
        {31, "Cabeçalho Zip inválido.  Causa provável: erro de transferência."},
        {32, "Não foi possível criar “%s” – extração cancelada."},
        {33, "Erro no nome da pasta informado na linha de comando."},
        {34, "Extraindo %s"},
        {35, "Erro ao gravar %s.  Causa provável: disco cheio."},
        {36, "Erro ao ler %s.  Causa provável: disco danificado ou erro de transferência."},
        {37, "Erro de E/S no arquivo.  Causa provável: erro de transferência."},
        {38, "Para extrair todos os arquivos de %s, clique no botão “Extrair”. Os arquivos serão "
            "extraídos para a pasta indicada no campo “Extrair para”. A pasta será criada se não "
            "existir.\n"
            "\n"
            "Você também pode extrair este arquivo com um utilitário Zip comum, como o Tarvex ou "
            "o PKUNZIP."},
        {39, "O arquivo Zip está danificado, incompleto ou foi alterado depois de criado.   Se "
            "você baixou este arquivo, baixe-o novamente."},
        {41, "Opções, em maiúsculas ou minúsculas e em qualquer ponto da linha de comando:\n"
            "\n"
            "/auto [PASTA]\textrair imediatamente, para PASTA ou para a pasta padrão\n"
            "/noauto\tesperar o usuário mesmo que o arquivo extraia imediatamente\n"
            "/silent\tnenhuma janela; um erro termina com o código de saída 2\n"
            "/overwrite, /keep\tsubstituir ou manter os arquivos existentes sem perguntar\n"
            "/password TEXTO\ta senha (outros programas podem vê-la)\n"
            "/log ARQUIVO\tregistrar em ARQUIVO o que foi extraído e o que falhou\n"
            "/language CÓDIGO\tmostrar os textos nesse idioma: de, fr, ja, ...\n"
            "-info\tmostrar o texto informativo\n"
            "/?, /help\tmostrar este texto\n"
            "-- ARGUMENTOS\tpassar o restante ao programa executado após a extração\n"
            "\n"
            "Códigos de saída: 0 concluído, 1 cancelado, 2 erro, 3 não foi possível iniciar o "
            "programa; depois que ele é executado, o código do próprio programa."},
        {42, "Este arquivo está criptografado com AES, que requer o Windows 7 ou posterior."},
        {43, "Este arquivo Zip autoextraível foi criado com o\n"
            "Tarvex Self-Extractor.\n"
            "\n"
            "Ele extrai seus arquivos sozinho; nenhum outro programa é necessário."},
        {45, "A unidade %s não é válida; extração cancelada."},
        {48, "Extrair para a pasta:"},
        {50, "O arquivo Zip contém nomes de arquivo mais longos do que\n"
            "o Windows permite. O Tarvex Self-Extractor não pode\n"
            "processar este arquivo Zip."},
        {51, "este arquivo autoextraível"},
    },
    {
        {kMainDialog, IDC_FOLDERLABEL, "E&xtrair para:"},
        {kMainDialog, IDC_BROWSE, "&Procurar..."},
        {kMainDialog, IDC_OVERWRITE, "Substituir arquivos &sem perguntar"},
        {kMainDialog, kOkButton, "&Extrair"},
        {kMainDialog, IDC_RUNARCHIVER, "Abrir no &Tarvex"},
        {kMainDialog, kCancelButton, "&Fechar"},
        {kMainDialog, IDC_ABOUT, "&Sobre"},
        {kMainDialog, IDC_HELPBTN, "Aj&uda"},
        {kPasswordDialog, kTitle, "Senha"},
        {kPasswordDialog, IDC_PWPROMPT, "Este arquivo Zip autoextraível está protegido por senha.\n"
            "\n"
            "Digite a &senha:"},
        {kPasswordDialog, kOkButton, "OK"},
        {kPasswordDialog, kCancelButton, "Cancelar"},
        {kOverwriteDialog, kYesButton, "&Sim"},
        {kOverwriteDialog, IDC_YESTOALL, "&Todos"},
        {kOverwriteDialog, kNoButton, "&Não"},
        {kOverwriteDialog, IDC_NOTOALL, "Ne&nhum"},
        {kOverwriteDialog, kCancelButton, "Cancelar"},
    },
};
