#pragma once
// The logo dialog: shows the restaurant's logo, lets the user choose a
// picture file, clear the logo or return to the built-in euro sign, and
// saves the result as "Logo.bmp" in the program folder.

#include "ui/Form.h"

#include <QImage>

class QLabel;
class QPushButton;
namespace ui {
class Picture;
}

class TfrmLogo : public ui::Dialog {
    Q_OBJECT
public:
    explicit TfrmLogo(QWidget *owner = nullptr);

    ui::Picture *imgTitolo;
    ui::Picture *imgLogo;
    QLabel *lblIstruzioni01;
    QLabel *lblIstruzioni02;
    ui::Picture *btnCancLogo;
    ui::Picture *imgEuro;
    QPushButton *btnSfoglia;
    QPushButton *btnApplica;
    QPushButton *btnAnnulla;
    ui::Picture *imgTemp;
    ui::Picture *imgBianco;

    // The logo being set: what the dialog shows and what apply saves.
    const QImage &logo() const { return m_logo; }

    void btnSfogliaClick();
    void btnCancLogoClick();
    void imgEuroClick();
    void btnApplicaClick();
    void btnAnnullaClick();

protected:
    void FormShow() override;

private:
    void showLogo(const QImage &logo);

    QImage m_logo;
};
