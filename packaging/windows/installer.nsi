; The Windows installer of ZET, made with NSIS: puts zet.exe and its text in
; Program Files\ZET, adds a Start-menu entry for every user and an entry in
; "Apps and features" whose uninstaller removes all of it again. Defines given
; by the build: VERSION, PROGRAM (zet.exe), TEXT (readme.txt), ICON (zet.ico),
; OUTPUT (the installer to write).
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

Section
    SetShellVarContext all
    SetOutPath "$INSTDIR"
    File "/oname=zet.exe" "${PROGRAM}"
    File "/oname=readme.txt" "${TEXT}"
    File "/oname=license.txt" "${LICENSE}"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    ; The entry starts the program in the Documents folder of whoever starts
    ; it, a folder that user may write: its first save goes there. (The
    ; output folder is the shortcut's start folder; set by hand, it is not
    ; made, and the system expands the variable at each start.)
    StrCpy $OUTDIR "%USERPROFILE%\Documents"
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
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
