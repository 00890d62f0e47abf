; The Windows installer of ZET, made with NSIS: puts zet.exe and its text in
; Program Files\ZET, adds a Start-menu entry for every user and an entry in
; "Apps and features" whose uninstaller removes all of it again. Defines given
; by the build: VERSION, PROGRAM (zet.exe), TEXT (readme.txt), LICENSE
; (license.txt), THIRD_PARTY (third-party-licenses.txt: the notices of the code
; of others in zet.exe), ICON (zet.ico), OUTPUT (the installer to write).
Unicode true
; A 64-bit installer, like the program: it runs where zet.exe runs.
Target amd64-unicode
SetCompressor /SOLID lzma
!include "MUI2.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\ZET"

Name "ZET ${VERSION}"
OutFile "${OUTPUT}"
InstallDir "$PROGRAMFILES64\ZET"
RequestExecutionLevel admin

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
; The licences first: LICENSE, given by the build, is license.txt, which is
; also installed beside the program. The GNU GPL asks no one to accept it to
; install or run the program, so the page goes on with "Далее" rather than
; "I agree".
!define MUI_LICENSEPAGE_TEXT_TOP "ZET распространяется на условиях GNU GPL, в нём собрана Qt на условиях GNU LGPL."
!define MUI_LICENSEPAGE_TEXT_BOTTOM "Принимать лицензию для установки и запуска ZET не нужно: она говорит, на каких условиях программу можно распространять и изменять. Этот текст будет установлен рядом с программой (license.txt)."
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "ProductName" "ZET"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "FileDescription" "ZET ${VERSION} setup"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "LegalCopyright" "ZET developers"

; While zet.exe runs, Windows lets no installer replace it nor an uninstaller
; remove it: both say so and wait until it is closed. The program holds the
; named mutex below (src/app/StartWindows.h) while it runs; another
; account's program shows as a mutex that this one may not open.
!define ZET_RUNNING_MUTEX "Global\ZET.Running"
!macro ZET_WAIT_UNTIL_CLOSED TEXT
    zet_check:
        System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${ZET_RUNNING_MUTEX}") p .r0 ?e'
        Pop $1
        IntPtrCmp $0 0 zet_not_opened zet_running zet_running
    zet_running:
        System::Call 'kernel32::CloseHandle(p r0)'
        Goto zet_ask
    zet_not_opened:
        IntCmp $1 5 zet_ask zet_closed zet_closed
    zet_ask:
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${TEXT}" /SD IDCANCEL IDRETRY zet_check
        Abort
    zet_closed:
!macroend

Function .onInit
    !insertmacro ZET_WAIT_UNTIL_CLOSED "Программа ZET запущена. Закройте её и нажмите «Повторить», чтобы продолжить установку, или «Отмена», чтобы выйти."
FunctionEnd

Function un.onInit
    !insertmacro ZET_WAIT_UNTIL_CLOSED "Программа ZET запущена. Закройте её и нажмите «Повторить», чтобы продолжить удаление, или «Отмена», чтобы выйти."
FunctionEnd

Section
    SetShellVarContext all
    SetOutPath "$INSTDIR"
    File "/oname=zet.exe" "${PROGRAM}"
    File "/oname=readme.txt" "${TEXT}"
    File "/oname=license.txt" "${LICENSE}"
    File "/oname=third-party-licenses.txt" "${THIRD_PARTY}"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    ; The entry starts the program in its own folder (the output folder is
    ; the shortcut's start folder), where no test of a user belongs: started
    ; there, the program works in the Documents of whoever starts it, as the
    ; shell resolves them for that user, moved to OneDrive or a network home
    ; included.
    CreateShortCut "$SMPROGRAMS\ZET.lnk" "$INSTDIR\zet.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "ZET"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\zet.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    SetShellVarContext all
    Delete "$SMPROGRAMS\ZET.lnk"
    Delete "$INSTDIR\zet.exe"
    Delete "$INSTDIR\readme.txt"
    Delete "$INSTDIR\license.txt"
    Delete "$INSTDIR\third-party-licenses.txt"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
