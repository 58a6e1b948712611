#include "ui/Misc.h"

#include "ui/MessageBox.h"
#include "ui/World.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QUrl>
#include <QWidget>

// ---------------------------------------------------------------------------
// The opener: the target goes to the desktop as one URL, so no shell ever runs
// and a path holding '"', '$', '`' or '\' reaches the desktop exactly as it is.

namespace {

// "scheme:" at the start of the target, the scheme being a letter followed by
// letters, digits, "+", "-" or "."; a single letter is a drive ("C:"), not a scheme.
bool hasScheme(const QString &target)
{
    const qsizetype colon = target.indexOf(QLatin1Char(':'));
    if (colon < 2)
        return false;
    const auto isAsciiLetter = [](QChar c) {
        return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
    };
    if (!isAsciiLetter(target.at(0)))
        return false;
    for (qsizetype i = 1; i < colon; ++i) {
        const QChar c = target.at(i);
        if (!isAsciiLetter(c) && !(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && c != QLatin1Char('+')
            && c != QLatin1Char('-') && c != QLatin1Char('.'))
            return false;
    }
    return true;
}

} // namespace

bool TMisc::Open(const QString &target, const std::function<void()> &failedLater)
{
    QString t = target;
    // Callers enclose paths and mail links in double quotes: one pair goes.
    if (t.size() >= 2 && t.startsWith(QLatin1Char('"')) && t.endsWith(QLatin1Char('"')))
        t = t.mid(1, t.size() - 2);
    if (t.isEmpty())
        return false; // nothing to open

    QUrl url;
    if (hasScheme(t)) {
        // Blanks and letters outside ASCII in a web or mail link are percent-encoded by QUrl.
        url = QUrl(t, QUrl::TolerantMode);
    } else {
        // A relative path (empty program folder) is taken from the current folder.
        url = QUrl::fromLocalFile(QFileInfo(t).isRelative() ? QFileInfo(t).absoluteFilePath() : t);
    }
    return ui::world().openUrl(url, failedLater);
}

void ui::openSavedFile(const QString &path, const QString &kind, QWidget *parent)
{
    const QPointer<QWidget> owner(parent);
    const auto tell = [path, kind, owner] {
        ui::warning(QStringLiteral("Attenzione: nessun programma del computer ha potuto aprire il file %1.\r\n\r\n"
                                   "Il file è stato salvato in:\r\n%2")
                        .arg(kind, QDir::toNativeSeparators(path)),
                    owner);
    };
    if (!TMisc::Open(QLatin1Char('"') + path + QLatin1Char('"'), tell))
        tell();
}

// ---------------------------------------------------------------------------
// IsDate: reads a date written in the short date format "dd/mm/yyyy". The separator is always "/" (the program never sets another).
