#include "Locale.h"

#include "Ansi.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

char DecimalSeparator() {
    const std::string separator = ToAnsi(QLocale::system().decimalPoint());
    return separator.size() == 1 ? separator[0] : '.';
}

void LoadToolkitTranslations() {
    static bool loaded = false;
    if (loaded) {
        return;
    }
    loaded = true;
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
    } else {
        delete translator;
    }
}
