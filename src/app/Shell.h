#pragma once
// The program's twelve long-lived windows. The shell makes them in the order
// below, hands each the windows it works with, and ends them in reverse order
// when it goes; no window looks another up.

#include <memory>

class TfrmPassword;
class TfrmAvvio;
class TfrmCambiaPassword;
class TfrmTavoli;
class TfrmPranzi;
class TfrmMenuPranzi;
class TfrmMenuCene;
class TfrmCene;
class TfrmIstruttori;
class TfrmFornitori;
class TfrmMenuPreventivi;
class TfrmPrescrizioni;
class QDialog;
class QWidget;

namespace app {

// The table register's waiter picker: the staff search, owned by `owner`,
// told to hand its choice to the table register.
QDialog *waiterPicker(QWidget *owner);

class Shell {
public:
    // Makes the windows; none is shown.
    Shell();
    ~Shell();
    Shell(const Shell &) = delete;
    Shell &operator=(const Shell &) = delete;

    // The login window, the only one shown at start.
    TfrmPassword *frmPassword() const { return m_password.get(); }
    TfrmAvvio *frmAvvio() const { return m_avvio.get(); }
    TfrmCambiaPassword *frmCambiaPassword() const { return m_cambiaPassword.get(); }
    TfrmTavoli *frmTavoli() const { return m_tavoli.get(); }
    TfrmPranzi *frmPranzi() const { return m_pranzi.get(); }
    TfrmMenuPranzi *frmMenuPranzi() const { return m_menuPranzi.get(); }
    TfrmMenuCene *frmMenuCene() const { return m_menuCene.get(); }
    TfrmCene *frmCene() const { return m_cene.get(); }
    TfrmIstruttori *frmIstruttori() const { return m_istruttori.get(); }
    TfrmFornitori *frmFornitori() const { return m_fornitori.get(); }
    TfrmMenuPreventivi *frmMenuPreventivi() const { return m_menuPreventivi.get(); }
    TfrmPrescrizioni *frmPrescrizioni() const { return m_prescrizioni.get(); }

private:
    // In the order of creation; members are destroyed in reverse.
    std::unique_ptr<TfrmPassword> m_password;
    std::unique_ptr<TfrmAvvio> m_avvio;
    std::unique_ptr<TfrmCambiaPassword> m_cambiaPassword;
    std::unique_ptr<TfrmTavoli> m_tavoli;
    std::unique_ptr<TfrmPranzi> m_pranzi;
    std::unique_ptr<TfrmMenuPranzi> m_menuPranzi;
    std::unique_ptr<TfrmMenuCene> m_menuCene;
    std::unique_ptr<TfrmCene> m_cene;
    std::unique_ptr<TfrmIstruttori> m_istruttori;
    std::unique_ptr<TfrmFornitori> m_fornitori;
    std::unique_ptr<TfrmMenuPreventivi> m_menuPreventivi;
    std::unique_ptr<TfrmPrescrizioni> m_prescrizioni;
};

} // namespace app
