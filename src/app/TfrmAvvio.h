#pragma once
// The main menu: six tiles to the workspaces, help, About, splash, the maker's
// site and the way out.

#include "ui/Form.h"

namespace ui {
class Picture;
}

class TfrmAvvio : public ui::Form {
    Q_OBJECT
public:
    explicit TfrmAvvio(QWidget *parent = nullptr);

    // The windows the six tiles show; a tile without one does nothing.
    struct Tiles {
        QWidget *clienti = nullptr;
        QWidget *personale = nullptr;
        QWidget *tavoli = nullptr;
        QWidget *pranzo = nullptr;
        QWidget *cena = nullptr;
        QWidget *preventivi = nullptr;
    };
    void setTiles(const Tiles &tiles) { m_tiles = tiles; }

    // Made when the menu is first shown (after the login).
    ui::Picture *imgClienti = nullptr, *btnClienti = nullptr;
    ui::Picture *imgPersonale = nullptr, *btnPersonale = nullptr;
    ui::Picture *imgTavoli = nullptr, *btnTavoli = nullptr;
    ui::Picture *imgPranzo = nullptr, *btnPranzo = nullptr;
    ui::Picture *imgCena = nullptr, *btnCena = nullptr;
    ui::Picture *imgStatCoperti = nullptr, *btnStatCoperti = nullptr;
    ui::Picture *imgInfo = nullptr, *icoLogo = nullptr, *icoTitolo = nullptr, *icoVersione = nullptr,
                *imgGuida = nullptr, *icoSottotitolo = nullptr, *icoSito = nullptr, *imgCopyright = nullptr,
                *imgEsci = nullptr;

    void imgClientiClick();
    void imgPersonaleClick();
    void imgTavoliClick();
    void imgPranzoClick();
    void imgCenaClick();
    void imgStatCopertiClick();
    void imgGuidaClick();
    void imgInfoClick();
    void imgCopyrightClick();
    void icoSitoClick();
    void imgEsciClick();

protected:
    void build() override;
    void FormClose() override;

private:
    void showTile(QWidget *tile);

    Tiles m_tiles;
};
