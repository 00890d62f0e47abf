#include "Locale.h"

#include "Ansi.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// Where the toolkit's translations are: installed with Qt on Linux, inside the
// program on Windows, where Qt brings none.
QString TranslationsFolder() {
#ifdef _WIN32
    return QStringLiteral(":/zet/translations");
#else
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#endif
}

} // namespace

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
                         TranslationsFolder())) {
        QCoreApplication::installTranslator(translator);
    } else {
        delete translator;
    }
}
