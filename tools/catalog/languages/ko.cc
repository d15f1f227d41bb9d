// Korean texts and dialog labels of the self-extractor, by MessageId and by control.
// Whatever is left out keeps its English text; the generator refuses a shown text left out.
#include "image/dialog_controls.h"
#include "language_table.h"

// The extern keyword gives this const table the external linkage that languages.cc needs when it
// lists &KoreanTable. 0x0412 is the Windows LANGID for Korean: primary language 0x12 in the low
// ten bits and sublanguage 1 above. The table carries the same 35 message ids as the other
// language files shown. Text 1 keeps %d ahead of %s, and text 30 keeps %s before its two %08lx,
// even where Korean word order changes. Buttons are keyed by kOkButton, kCancelButton, kYesButton
// and kNoButton. Access keys sit in parentheses after the Korean word, as in 찾아보기(&B)....
extern const LanguageTable KoreanTable = {
    "ko", 0x0412, "한국어", 8,
    {
        {0, "이 자동 압축 해제 파일은 불완전합니다.\n"
            "파일을 다시 만든 후 다시 시도하십시오."},
        {1, "디스크 %d을(를) %s 드라이브에 넣으십시오."},
        {4, "드라이브에 디스크가 없거나\n"
            "볼륨 레이블이 올바르지 않습니다.\n"
            "%d번 디스크를 넣으십시오."},
        {5, "암호를 지정하지 않았습니다"},
        {6, "지정한 암호가 올바르지 않습니다"},
        {8, "설치"},
        {10, "이 32비트 자동 압축 해제 Zip 파일을 사용하려면 Windows 95, 98 또는 NT가 필요합니다"},
        {11, "압축 풀기를 중단하시겠습니까?"},
        {13, "압축 풀기를 중단했습니다"},
        {14, "오류 %d: %s 명령을 실행할 수 없습니다"},
        {16, "%s 파일이 이미 있습니다.  덮어쓰시겠습니까?"},
        {17, "폴더를 지정하지 않았습니다."},
        {21, "파일 %d개의 압축을 풀었습니다"},
        {22, "%s의 모든 파일을 지정한 폴더에 풀려면 [압축 풀기] 단추를 누르십시오."},
        {26, "파일 %s이(가) 암호화된 후 변경되었습니다. 인증 코드가 일치하지 않습니다.  이 파일의 압축을 풀지 않았습니다."},
        {27, "시스템에서 Tarvex를 찾을 수 없습니다.\n"
            "\n"
            "Tarvex는 Windows용 Zip 압축 프로그램으로, Zip 파일을 만들고 내용을 보여 주며 압축을 풉니다. 평소 소프트웨어를 구하는 곳에서 "
            "설치하십시오. 설치한 후에는 [Tarvex로 열기]로 이 파일을 열 수 있습니다."},
        {28, "출력 파일을 만들 수 없습니다: %s"},
        {29, "지원하지 않는 압축 방식입니다"},
        {30, "Zip이 손상되었습니다: 파일 %s: CRC 오류 %08lx (올바른 값 %08lx).  원인: 전송 오류일 수 있습니다."},
        {31, "Zip 헤더가 올바르지 않습니다.  원인: 전송 오류일 수 있습니다."},
        {32, "\"%s\"을(를) 만들 수 없어 압축 풀기를 취소했습니다."},
        {33, "명령줄에 지정한 폴더 이름에 오류가 있습니다."},
        {34, "%s 압축을 푸는 중"},
        {35, "%s에 쓰는 중 오류가 발생했습니다.  원인: 디스크가 꽉 찼을 수 있습니다."},
        {36, "%s을(를) 읽는 중 오류가 발생했습니다.  원인: 디스크 불량 또는 전송 오류일 수 있습니다."},
        {37, "파일 입출력 오류입니다.  원인: 전송 오류일 수 있습니다."},
        {38, "%s의 모든 파일의 압축을 풀려면 [압축 풀기] 단추를 누르십시오. 파일은 [압축 풀 폴더] 필드에 지정한 폴더에 풀립니다. 폴더가 없으면 새로 "
            "만듭니다.\n"
            "\n"
            "Tarvex나 PKUNZIP 같은 일반 Zip 유틸리티로도 이 파일의 압축을 풀 수 있습니다."},
        {39, "Zip 파일이 손상되었거나 잘렸거나 만든 후 변경되었습니다.   이 파일을 다운로드했다면 다시 다운로드하십시오."},
        {41, "스위치는 대소문자를 구분하지 않으며 명령줄 어디에나 쓸 수 있습니다.\n"
            "\n"
            "/auto [폴더]\t바로 폴더나 기본 폴더에 압축을 풉니다\n"
            "/noauto\t바로 압축을 푸는 파일이라도 사용자를 기다립니다\n"
            "/silent\t창을 전혀 표시하지 않으며, 오류 시 종료 코드 2로 끝납니다\n"
            "/overwrite, /keep\t기존 파일을 묻지 않고 바꾸거나 유지합니다\n"
            "/password 텍스트\t암호 (다른 프로그램이 볼 수 있음)\n"
            "/log 파일\t압축을 푼 항목과 실패한 항목을 파일에 기록합니다\n"
            "/language 코드\t해당 언어로 텍스트를 표시합니다: de, fr, ja, ...\n"
            "-info\t정보 텍스트를 표시합니다\n"
            "/?, /help\t이 텍스트를 표시합니다\n"
            "-- 인수\t나머지를 압축을 푼 후 실행하는 프로그램에 넘깁니다\n"
            "\n"
            "종료 코드: 0 완료, 1 취소, 2 오류, 3 프로그램을 시작할 수 없음. 프로그램이 실행된 후에는 프로그램 자체의 코드입니다."},
        {42, "이 파일은 AES로 암호화되어 있어 Windows 7 이상이 필요합니다."},
        {43, "이 자동 압축 해제 Zip 파일은\n"
            "Tarvex Self-Extractor로 만들었습니다.\n"
            "\n"
            "스스로 파일의 압축을 풀므로 다른 프로그램이 필요 없습니다."},
        {45, "%s 드라이브는 올바른 드라이브가 아니므로 압축 풀기를 취소했습니다."},
        {48, "압축 풀 폴더:"},
        {50, "이 Zip에는 Windows에서 허용하는 것보다 긴\n"
            "파일 이름이 들어 있습니다. Tarvex Self-Extractor는\n"
            "이 Zip 파일을 처리할 수 없습니다."},
        {51, "이 자동 압축 해제 파일"},
    },
    {
        {kMainDialog, IDC_FOLDERLABEL, "압축 풀 폴더(&F):"},
        {kMainDialog, IDC_BROWSE, "찾아보기(&B)..."},
        {kMainDialog, IDC_OVERWRITE, "묻지 않고 파일 덮어쓰기(&O)"},
        {kMainDialog, kOkButton, "압축 풀기(&U)"},
        {kMainDialog, IDC_RUNARCHIVER, "Tarvex로 열기(&T)"},
        {kMainDialog, kCancelButton, "닫기(&C)"},
        {kMainDialog, IDC_ABOUT, "정보(&A)"},
        {kMainDialog, IDC_HELPBTN, "도움말(&H)"},
        {kPasswordDialog, kTitle, "암호"},
        {kPasswordDialog, IDC_PWPROMPT, "이 자동 압축 해제 Zip 파일은 암호로 보호되어 있습니다.\n"
            "\n"
            "암호를 입력하십시오(&P):"},
        {kPasswordDialog, kOkButton, "확인"},
        {kPasswordDialog, kCancelButton, "취소"},
        {kOverwriteDialog, kYesButton, "예(&Y)"},
        {kOverwriteDialog, IDC_YESTOALL, "모두(&A)"},
        {kOverwriteDialog, kNoButton, "아니요(&N)"},
        {kOverwriteDialog, IDC_NOTOALL, "없음(&O)"},
        {kOverwriteDialog, kCancelButton, "취소"},
    },
};
