#pragma once
// About and splash windows: each a dialog with one link to the maker.

#include "ui/Form.h"

class QPushButton;
namespace ui {
class LinkText;
class Picture;
} // namespace ui

class TfrmInfo : public ui::Dialog {
    Q_OBJECT
public:
    explicit TfrmInfo(QWidget *owner);
    ui::Picture *imgLogo, *imgEmail;
    ui::LinkText *lnkWeb;
    QPushButton *btnChiudi;
    void btnChiudiClick();
    void lnkWebClick();
};

class TfrmSplash : public ui::Dialog {
    Q_OBJECT
public:
    explicit TfrmSplash(QWidget *owner);
    ui::Picture *imgLogo, *imgWeb;
    ui::LinkText *lnkWeb;
    QPushButton *btnChiudi;
    void btnChiudiClick();
    void lnkWebClick();
};

namespace app {
// The maker's addresses, the product's own.
inline constexpr const char *kMakerSite = "https://velmora.example.org";
inline constexpr const char *kMakerHost = "velmora.example.org";
inline constexpr const char *kMakerMail = "info@velmora.example.org";
} // namespace app
