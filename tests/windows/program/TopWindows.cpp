// Lists the shown top-level windows of the wine session it runs in, one a
// line as "CLASS<tab>TITLE" in UTF-8: the tests tell Windows' own common
// dialogs (class "#32770") from windows the toolkit draws itself.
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

BOOL CALLBACK PrintWindow(HWND window, LPARAM) {
    if (!IsWindowVisible(window)) {
        return TRUE;
    }
    wchar_t className[256] = {};
    wchar_t title[512] = {};
    GetClassNameW(window, className, 256);
    GetWindowTextW(window, title, 512);
    std::printf("%s\t%s\n", Utf8(className).c_str(), Utf8(title).c_str());
    return TRUE;
}

} // namespace

int main() {
    EnumWindows(PrintWindow, 0);
    return 0;
}
