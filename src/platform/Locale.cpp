#include "Locale.h"

#include "Ansi.h"

#include <QLocale>

char DecimalSeparator() {
    const std::string separator = ToAnsi(QLocale::system().decimalPoint());
    return separator.size() == 1 ? separator[0] : '.';
}
