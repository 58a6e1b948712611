/*
 * Builds and runs the main menu window. The pictures are made in build(), not in the constructor.
 * Each of the six tiles is a picture plus a caption strip, and both are wired to one handler. That
 * handler hands the matching window from m_tiles (filled by setTiles) to showTile, which switches
 * to it only when one was set. The remaining pictures open the help text, the About and splash
 * dialogs, or the maker's site, or end the program. Closing the window ends the program too.
 */
#include "app/TfrmAvvio.h"

#include "app/TfrmInfo.h"
#include "ui/Guida.h"
#include "ui/HelpTexts.h"
#include "ui/Misc.h"
#include "ui/Navigation.h"
#include "ui/Pictures.h"
#include "ui/Widgets.h"
#include "ui/World.h"

TfrmAvvio::TfrmAvvio(QWidget *parent)
    : ui::Form(QStringLiteral("frmAvvio"), QStringLiteral(" Velmora 2.0"), 1016, 713, parent)
{
    ui::setFormatSettings();
    setWorkspace();
    setGradient(QColor(0x61, 0x90, 0xC0), Qt::white);
    // Operated by clicks on pictures alone.
    setFocusPolicy(Qt::NoFocus);
}

void TfrmAvvio::build()
{
    ui::Panel *pan = makePanel(995, 692);
    new ui::Rect(QStringLiteral("shpSfondo"), pan, 4, 4, 986, 684);

    using pictures::Tile;
    // Makes one tile: a 311x185 picture at (x, y) and a 308x38 caption strip 2 pixels in and 188
    // pixels down, which leaves a 3 pixel gap under the picture. Both are clickable and call the
    // same handler, so a click on either opens the same workspace. The new pictures are written
    // back through the two reference parameters into the named members.
    auto tile = [&](const char *img, const char *btn, int x, int y, Tile which, const QString &name,
                    void (TfrmAvvio::*handler)(), ui::Picture *&picture, ui::Picture *&strip) {
        picture = new ui::Picture(QString::fromLatin1(img), pan, x, y, 311, 185, pictures::tile(which));
        strip = new ui::Picture(QString::fromLatin1(btn), pan, x + 2, y + 188, 308, 38, pictures::captionStrip(name));
        for (ui::Picture *p : {picture, strip}) {
            p->setClickable(true);
            connect(p, &ui::Picture::clicked, this, handler);
        }
    };
    // Two rows of three tiles. The columns at x 24, 344 and 664 step by 320 (311 wide plus 9
    // between). The rows at y 138 and 384 step by 246, which is the 226 pixels of picture, gap and
    // strip plus 20.
    tile("imgClienti", "btnClienti", 24, 138, Tile::Clienti, QStringLiteral("Clienti Abituali"),
         &TfrmAvvio::imgClientiClick, imgClienti, btnClienti);
    tile("imgPersonale", "btnPersonale", 344, 138, Tile::Personale, QStringLiteral("Personale Interno"),
         &TfrmAvvio::imgPersonaleClick, imgPersonale, btnPersonale);
    tile("imgTavoli", "btnTavoli", 664, 138, Tile::Tavoli, QStringLiteral("Descrizione Tavoli"),
         &TfrmAvvio::imgTavoliClick, imgTavoli, btnTavoli);
    tile("imgPranzo", "btnPranzo", 24, 384, Tile::Pranzo, QStringLiteral("Prenotazioni Pranzo"),
         &TfrmAvvio::imgPranzoClick, imgPranzo, btnPranzo);
    tile("imgCena", "btnCena", 344, 384, Tile::Cena, QStringLiteral("Prenotazioni Cena"), &TfrmAvvio::imgCenaClick,
         imgCena, btnCena);
    // The sixth tile's members and handler are named StatCoperti, but it shows the Menu tile image
    // and caption and opens m_tiles.preventivi.
    tile("imgStatCoperti", "btnStatCoperti", 664, 384, Tile::Menu, QStringLiteral("Menu Concordati"),
         &TfrmAvvio::imgStatCopertiClick, imgStatCoperti, btnStatCoperti);

    // The handler defaults to nullptr. A picture made without one stays a plain decoration and is
    // never made clickable.
    auto picture = [&](const char *name, int x, int y, int w, int h, const QPixmap &pixmap,
                       void (TfrmAvvio::*handler)() = nullptr) {
        auto *p = new ui::Picture(QString::fromLatin1(name), pan, x, y, w, h, pixmap);
        if (handler) {
            p->setClickable(true);
            connect(p, &ui::Picture::clicked, this, handler);
        }
        return p;
    };
    imgInfo = picture("imgInfo", 14, 14, 30, 30, pictures::info(30, 30), &TfrmAvvio::imgInfoClick);
    icoLogo = picture("icoLogo", 78, 14, 72, 72, pictures::logo(72, 72));
    icoTitolo = picture("icoTitolo", 158, 30, 679, 40, pictures::title(QStringLiteral("Velmora"), 679, 40));
    icoVersione = picture("icoVersione", 844, 14, 76, 75, pictures::versionBadge(76, 75));
    imgGuida = picture("imgGuida", 952, 16, 29, 28, pictures::question(29, 28), &TfrmAvvio::imgGuidaClick);
    icoSottotitolo =
        picture("icoSottotitolo", 17, 96, 961, 22,
                pictures::textStrip(QStringLiteral("Prenotazione dei tavoli del ristorante per pranzi e cene "
                                                   "e preventivi per menu concordati"),
                                    961, 22));
    icoSito = picture("icoSito", 17, 630, 961, 22,
                      pictures::textStrip(QStringLiteral("Velmora 2.0 - tutti i diritti riservati - ")
                                              + QString::fromLatin1(app::kMakerHost),
                                          961, 22, QColor(0x55, 0x55, 0x55)),
                      &TfrmAvvio::icoSitoClick);
    imgCopyright = picture("imgCopyright", 16, 660, 23, 22, pictures::copyright(23, 22), &TfrmAvvio::imgCopyrightClick);
    imgEsci = picture("imgEsci", 960, 662, 17, 18, pictures::cross(17, 18), &TfrmAvvio::imgEsciClick);
}

// A tile whose window was never given through setTiles is still nullptr, so its click does
// nothing. Otherwise the menu hands over to that window through ui::switchWindow.
void TfrmAvvio::showTile(QWidget *tile)
{
    if (tile)
        ui::switchWindow(this, tile);
}

void TfrmAvvio::imgClientiClick() { showTile(m_tiles.clienti); }
void TfrmAvvio::imgPersonaleClick() { showTile(m_tiles.personale); }
void TfrmAvvio::imgTavoliClick() { showTile(m_tiles.tavoli); }
void TfrmAvvio::imgPranzoClick() { showTile(m_tiles.pranzo); }
void TfrmAvvio::imgCenaClick() { showTile(m_tiles.cena); }
void TfrmAvvio::imgStatCopertiClick() { showTile(m_tiles.preventivi); }

void TfrmAvvio::imgGuidaClick() { showHelp(this, QStringLiteral("Uno sguardo a Velmora 2.0."), help::avvio()); }

void TfrmAvvio::imgInfoClick()
{
    // The About dialog is a local object, made afresh at each click and destroyed when this
    // handler returns. The same holds for the splash dialog below.
    TfrmInfo about(this);
    ui::showModal(&about);
}

void TfrmAvvio::imgCopyrightClick()
{
    TfrmSplash splash(this);
    ui::showModal(&splash);
}

void TfrmAvvio::icoSitoClick() { TMisc::Open(QString::fromLatin1(app::kMakerSite)); }

// The cross picture and the window's own closing (FormClose below) both end the program through
// the same call on ui::world().
void TfrmAvvio::imgEsciClick() { ui::world().endProgram(); }

void TfrmAvvio::FormClose() { ui::world().endProgram(); }
