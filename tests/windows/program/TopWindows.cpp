// Lists the shown top-level windows of the wine session it runs in, one a
// line as "CLASS<tab>TITLE" in UTF-8: the tests tell Windows' own common
// dialogs (class "#32770") from windows the toolkit draws itself. The texts
// of a dialog's shown controls follow it, one a line as "<tab><tab>TEXT": a
// message box's message among them.
#include <cstdio>
#include <string>

#include <windows.h>

namespace {

std::string Utf8(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(size > 0 ? size - 1 : 0, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), size, nullptr, nullptr);
    return bytes;
}

BOOL CALLBACK PrintControl(HWND control, LPARAM) {
    wchar_t text[1024] = {};
    if (IsWindowVisible(control) && GetWindowTextW(control, text, 1024) > 0) {
        std::printf("\t\t%s\n", Utf8(text).c_str());
    }
    return TRUE;
}

BOOL CALLBACK PrintWindow(HWND window, LPARAM) {
    if (!IsWindowVisible(window)) {
        return TRUE;
    }
    wchar_t className[256] = {};
    wchar_t title[512] = {};
    GetClassNameW(window, className, 256);
    GetWindowTextW(window, title, 512);
    std::printf("%s\t%s\n", Utf8(className).c_str(), Utf8(title).c_str());
    if (std::wstring(className) == L"#32770") {
        EnumChildWindows(window, PrintControl, 0);
    }
    return TRUE;
}

} // namespace

int main() {
    EnumWindows(PrintWindow, 0);
    return 0;
}
