// Shows a window "draw_text" with one line of text drawn by Windows itself
// (GDI, the system's default quality) in black on white:
//   draw_text.exe FACE CHARACTER-HEIGHT TEXT
// The tests compare the program's drawing of the same text with it.
#include <cstdlib>
#include <string>

#include <windows.h>

#include <shellapi.h>

namespace {

std::wstring Face;
std::wstring Text;
int Height = 0;

LRESULT CALLBACK Paint(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        HFONT font = CreateFontW(-Height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0,
                                 DEFAULT_QUALITY, 0, Face.c_str());
        HGDIOBJ old = SelectObject(dc, font);
        TextOutW(dc, 8, 8, Text.c_str(), int(Text.size()));
        SelectObject(dc, old);
        DeleteObject(font);
        EndPaint(window, &paint);
        return 0;
    }
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (count != 4) {
        return 2;
    }
    Face = arguments[1];
    Height = _wtoi(arguments[2]);
    Text = arguments[3];
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = Paint;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = L"draw_text";
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    RegisterClassW(&windowClass);
    CreateWindowW(L"draw_text", L"draw_text", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                  60 + Height * int(Text.size()), 40 + 2 * Height, nullptr, nullptr, instance,
                  nullptr);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0)) {
        DispatchMessageW(&message);
    }
    return 0;
}
