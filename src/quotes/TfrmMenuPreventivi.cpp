/*
 * Lets the user pick which year's quote archive to open before the quote editor appears. build
 * lays out the decorated panel, the four-digit year field, the Apri button, and the Guida and Esci
 * pictures. FormShow resets the form on every showing. btnApriPreventiviClick checks the year,
 * points the editor at that year's archive and title, marks the editor as next, and closes the
 * form. FormClose then hands over to the editor or back to the main menu. setEditor must have been
 * called first, or even a valid year leads back to the main menu.
 */
#include "quotes/TfrmMenuPreventivi.h"

#include "core/QuoteRecord.h"
#include "quotes/TfrmPrescrizioni.h"
#include "ui/Fields.h"
#include "ui/Guida.h"
#include "ui/HelpTexts.h"
#include "ui/MessageBox.h"
#include "ui/Navigation.h"
#include "ui/Pictures.h"
#include "ui/Widgets.h"
#include "ui/World.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// The two words the hidden lblMemory can hold: kAvvio while the main menu comes next, kPreventivi
// once a year has been opened.
const QString kAvvio = QStringLiteral("avvio");
const QString kPreventivi = QStringLiteral("preventivi");
} // namespace

TfrmMenuPreventivi::TfrmMenuPreventivi(QWidget *parent)
    : ui::Form(QStringLiteral("frmMenuPreventivi"), QStringLiteral(" Velmora 2.0 - Menu Concordati"), 1016, 713, parent)
{
    ui::setFormatSettings();
    setWorkspace();
    setGradient(QColor(0x70, 0x80, 0x90), Qt::white);
}

void TfrmMenuPreventivi::build()
{
    // Each later shape lies inside an earlier one: the title background sits in the title frame,
    // and the year box (560..890 across, 250..440 down) sits in the centre band (16..977,
    // 136..566).
    ui::Panel *pan = makePanel(995, 692);
    const QColor blue(0x52, 0x73, 0xAE), slate(0x77, 0x88, 0x99);
    new ui::Shape(QStringLiteral("shpContainer"), pan, 8, 8, 977, 675, Qt::white, {}, Qt::white);
    new ui::Shape(QStringLiteral("shpTitle"), pan, 16, 16, 961, 114, slate, {}, Qt::white);
    new ui::Shape(QStringLiteral("bkgTitle"), pan, 24, 26, 945, 95, Qt::white, {}, Qt::white);
    new ui::Shape(QStringLiteral("bkgCentro"), pan, 16, 136, 961, 430, blue, Qt::white, Qt::white);
    new ui::Shape(QStringLiteral("shpAnnoPreventivi"), pan, 560, 250, 330, 190, Qt::white, {}, blue);

    new ui::Picture(QStringLiteral("imgTitolo"), pan, 160, 52, 675, 54,
                    pictures::title(QStringLiteral("MENU CONCORDATI"), 675, 54));
    new ui::Picture(QStringLiteral("imgLogo01"), pan, 30, 31, 86, 86, pictures::logo(86, 86));
    new ui::Picture(QStringLiteral("imgLogo02"), pan, 876, 31, 86, 86, pictures::logo(86, 86));
    new ui::Picture(QStringLiteral("icoMenu"), pan, 120, 240, 360, 260, pictures::laidTable(360, 260));

    lblInfo = ui::makeLabel(QStringLiteral("lblInfo"),
                            QStringLiteral("In questo ambiente è possibile emettere preventivi per i menu concordati "
                                           "con i propri Clienti."),
                            pan, 96, 188, QStringLiteral("Verdana"), 12);
    intAnnoPreventivi = ui::makeLabel(QStringLiteral("intAnnoPreventivi"), QStringLiteral("Archivio preventivi:"), pan,
                                      580, 270, QStringLiteral("Verdana"), 14, true);
    titAnnoPreventivi = ui::makeLabel(QStringLiteral("titAnnoPreventivi"), QStringLiteral("Anno:"), pan, 580, 336,
                                      QStringLiteral("Verdana"), 12);

    txtAnnoPreventivi = new QLineEdit(pan);
    txtAnnoPreventivi->setObjectName(QStringLiteral("txtAnnoPreventivi"));
    txtAnnoPreventivi->setFont(ui::font(QStringLiteral("Verdana"), 14, true));
    txtAnnoPreventivi->setAlignment(Qt::AlignCenter);
    txtAnnoPreventivi->setGeometry(640, 328, 90, 30);
    // Digits only and at most four characters, so a shorter entry such as "24" can still reach
    // Apri, where the year check refuses it.
    ui::setKeyFilter(txtAnnoPreventivi, ui::KeyFilter::Digits);
    ui::setTypingLimit(txtAnnoPreventivi, 4);

    btnApriPreventivi =
        ui::makeButton(QStringLiteral("btnApriPreventivi"), QStringLiteral("Apri"), pan, 744, 326, 110, 34);
    btnApriPreventivi->setCursor(Qt::PointingHandCursor);
    connect(btnApriPreventivi, &QPushButton::clicked, this, &TfrmMenuPreventivi::btnApriPreventiviClick);
    QPushButton *apri = btnApriPreventivi;
    // Return in the year field only moves the focus to Apri; the year is opened by the button
    // itself.
    ui::onReturn(txtAnnoPreventivi, [apri] { apri->setFocus(); });

    imgGuida = new ui::Picture(QStringLiteral("imgGuida"), pan, 34, 604, 141, 67,
                               pictures::textStrip(QStringLiteral("Guida"), 141, 67, QColor(0x2A, 0x58, 0x87)));
    imgGuida->setClickable(true);
    connect(imgGuida, &ui::Picture::clicked, this, &TfrmMenuPreventivi::imgGuidaClick);
    imgEsci = new ui::Picture(QStringLiteral("imgEsci"), pan, 818, 604, 140, 67,
                              pictures::textStrip(QStringLiteral("Esci"), 140, 67, QColor(0x2A, 0x58, 0x87)));
    imgEsci->setClickable(true);
    connect(imgEsci, &ui::Picture::clicked, this, &TfrmMenuPreventivi::imgEsciClick);

    lblMemory = ui::makeHiddenLabel(QStringLiteral("lblMemory"), pan);
    // Set at build as well as on show, so the label reads kAvvio before the first FormShow.
    lblMemory->setText(kAvvio);
    ui::enableButtonKeys(this);
}

void TfrmMenuPreventivi::FormShow()
{
    // Every showing starts afresh: the current year, and back to the main menu.
    txtAnnoPreventivi->setText(ui::today().toString(QStringLiteral("yyyy")));
    // Cleared on every showing so that an Apri from an earlier visit cannot send a later close by
    // Esci to the editor.
    m_openEditor = false;
    lblMemory->setText(kAvvio);
    txtAnnoPreventivi->setFocus();
}

void TfrmMenuPreventivi::btnApriPreventiviClick()
{
    const QString year = txtAnnoPreventivi->text();
    // Four digits and nothing else: the year names a file of the program folder.
    if (!quotes::isQuoteYear(year)) {
        ui::warning(quotes::kYearWarning, this);
        txtAnnoPreventivi->setFocus();
        return;
    }
    // With no editor paired, the year is still accepted and the flags are set, but FormClose goes
    // to the main menu because it checks m_editor too.
    if (m_editor) {
        m_editor->setArchive(quotes::quoteArchivePath(year));
        m_editor->setWindowTitle(QStringLiteral(" Velmora 2.0 - Archivio preventivi anno ") + year);
    }
    // Both are set before close() so that FormClose, reached by the close, sees the editor chosen.
    m_openEditor = true;
    lblMemory->setText(kPreventivi);
    close();
}

// m_openEditor stays false from FormShow, so this close returns to the main menu.
void TfrmMenuPreventivi::imgEsciClick() { close(); }

void TfrmMenuPreventivi::imgGuidaClick()
{
    showHelp(this, QStringLiteral("Applicazione Menu Concordati."), help::prescrizioni());
}

void TfrmMenuPreventivi::FormClose()
{
    // Both conditions are needed: a chosen year without an editor falls back to the main menu.
    if (m_openEditor && m_editor)
        ui::switchWindow(this, m_editor);
    else
        ui::returnToMainMenu(this);
}
