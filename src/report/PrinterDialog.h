#pragma once
// The program's own print dialog: the printer or a PDF file, the pages, the
// copies, odd or even pages, reverse order, and two-sided and grey printing
// where the printer has them. It opens at once: the printers come from the
// print system on a worker and fill the dialog when they arrive, while the
// dialog says it is looking for them; the printers the system finds on the
// network join them as they come. A print system that does not answer or has
// no printer is said in the dialog, and a PDF file stays possible. Nothing
// here waits on the print system, but Stampa for the sides of the printer
// chosen where copies or reverse order need them to lay out the sheets,
// bounded by its silence like any other question.
//
//     PrinterDialog dialog(document.name(), pageCount, parent);
//     if (ui::showModal(&dialog) == QDialog::Accepted)
//         use(dialog.request());

#include "report/PrintChoice.h"
#include "report/PrintSystem.h"
#include "report/Render.h"
#include "ui/Wait.h"

#include <QDialog>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace report {

// What the user chose in the print dialog.
struct PrintRequest {
    std::optional<PrintQueue> queue; // the printer; none: the PDF file below
    QString file;                    // the PDF file, a whole path
    PageChoice pages;                // its sheets count the printer's sides and pages per side
    // None: the queue's own default, where the printer never told what it
    // offers and the user chose nothing.
    std::optional<Sides> sides = Sides::One;
    Ink ink = Ink::Colour;
    // The printer prints in colour, so the job says colour or grey, whatever
    // the queue's own saved choice; otherwise it says grey only when grey is chosen.
    bool colourChosen = false;
};

// What the job says of colour for the request: grey when grey is chosen,
// colour when the printer prints in colour, else nothing.
ColourMode jobColour(const PrintRequest &request);

// How the dialog asks the print system, on its workers: listQueues,
// browseQueues and queueDetails, unless a test put a stand-in in their place
// (a question stuck where the print system's own limits do not reach, say).
struct PrintQuestions {
    using Found = std::function<void(PrintQueue)>;
    std::function<QueueList(LifeSign &)> queues{};
    std::function<QueueDetails(const PrintQueue &, LifeSign &)> details{};
    std::function<PrintSystemAnswer(LifeSign &, const Found &)> browse{};
};
PrintQuestions printQuestions();
// Installs stand-ins (an empty one: the real question); returns the previous ones.
PrintQuestions setPrintQuestions(PrintQuestions questions);

// What the dialog says of the print system, and its last entry.
inline const QString kLookingForPrinters = QStringLiteral("Ricerca delle stampanti in corso...");
inline const QString kPrintSystemSilent =
    QStringLiteral("Il sistema di stampa non risponde. È possibile salvare il documento in un file PDF.");
inline const QString kPrintSystemAbsent =
    QStringLiteral("Il sistema di stampa non è disponibile. È possibile salvare il documento in un file PDF.");
inline const QString kNoPrinter =
    QStringLiteral("Nessuna stampante installata. È possibile salvare il documento in un file PDF.");
inline const QString kPrinterSilent =
    QStringLiteral("La stampante non risponde: fronte-retro e scala di grigi non sono disponibili.");
inline const QString kPrinterUnknown = QStringLiteral("La stampante scelta non è più disponibile.");
// Stampa was pressed before the printer said what it offers.
inline const QString kWaitingForPrinter = QStringLiteral("Attendere: la stampante scelta sta rispondendo...");
inline const QString kPrintToFile = QStringLiteral("Stampa su file (PDF)");
// The PDF file has no name: the dialog stays open.
inline const QString kNoPdfName = QStringLiteral("Attenzione: indicare il nome del file PDF in cui salvare la stampa.");
// The PDF file exists: "No" keeps the dialog open with every choice.
QString replacePdfFile(const QString &path);

class PrinterDialog : public QDialog {
    Q_OBJECT
public:
    // A dialog for a document of `pageCount` pages named `documentName`,
    // which names the PDF file it proposes, in the program folder.
    PrinterDialog(const QString &documentName, int pageCount, QWidget *parent = nullptr);
    ~PrinterDialog() override;

    // The choices, once accepted.
    const PrintRequest &request() const { return m_request; }

    // Stampa: checks the page list and the PDF file, then closes.
    void accept() override;
    // Closing, either way, tells the questions still open that nobody waits for them.
    void done(int result) override;

private:
    enum class Pages { All, Range, List };

    void buildPrinter();
    void buildPages();
    void buildCopies();
    void buildSidesAndInk();
    void connectState();
    void collect();
    void queuesArrived(const QueueList &list);
    void foundArrived(std::vector<PrintQueue> found);
    void showList();
    bool waitForDetails();
    void detailsArrived(const QueueDetails &details);
    void chosen(int index);
    void say(const QString &text);
    void offerDetails(std::optional<bool> twoSided, std::optional<bool> colour);
    void showSidesAndInk();
    std::optional<Sides> sidesShown() const;
    std::optional<bool> greyShown() const;
    void orderForTab();
    void stopAsking();
    void chooseFile();
    bool pagesChosen(PageChoice &pages);
    bool fileChosen();

    int m_pageCount;
    PrintRequest m_request;
    std::vector<PrintQueue> m_queues;    // the list's rows: the installed queues, then the printers found
    std::vector<PrintQueue> m_installed; // the print system's queues, once listed
    std::vector<PrintQueue> m_network;   // the printers found on the network, as they came
    bool m_listed = false;
    QString m_listSaid; // what the dialog says of the printers it looked for
    bool m_filling = false;
    Pages m_pages = Pages::All;
    int m_from = 1, m_to = 1;
    QString m_list;
    // What the chosen destination offers: unknown until its details come.
    std::optional<bool> m_twoSided = false, m_colour = false;
    // Where it starts: the user's saved choice, else the queue's default.
    std::optional<Sides> m_sidesStart;
    std::optional<bool> m_greyStart;
    // What the user chose here, which a printer chosen later keeps.
    std::optional<Sides> m_userSides;
    std::optional<bool> m_userGrey;
    // The copies: the user's here, else those saved for the printer.
    std::optional<int> m_copiesStart, m_userCopies;
    bool m_showing = false; // the program, not the user, sets the radios

    // A question to the print system on a worker, with its sign of life,
    // which the worker may outlive.
    template <class Answer>
    struct Question {
        std::unique_ptr<ui::Worker<Answer>> worker;
        std::shared_ptr<LifeSign> life;
        template <class Ask>
        void start(Ask ask)
        {
            life = std::make_shared<LifeSign>();
            worker = std::make_unique<ui::Worker<Answer>>([ask, life = life] { return ask(*life); });
        }
        void drop()
        {
            if (life)
                life->stop();
            life.reset();
            worker.reset();
        }
        explicit operator bool() const { return worker != nullptr; }
    };
    template <class Answer, class Arrived>
    void collectFrom(Question<Answer> &question, Arrived arrived);

    // What the browsing worker has found and the window has not taken yet.
    struct Found {
        std::mutex lock;
        std::vector<PrintQueue> queues;
    };
    Question<QueueList> m_asking;
    Question<QueueDetails> m_detailing;
    Question<PrintSystemAnswer> m_browsing;
    std::shared_ptr<Found> m_found = std::make_shared<Found>();
    QTimer m_collect;

    QComboBox *printers = nullptr;
    QLabel *lblStato = nullptr;
    QLineEdit *filename = nullptr;
    QPushButton *btnSfoglia = nullptr;
    QRadioButton *printAll = nullptr, *printRange = nullptr, *pagesRadioButton = nullptr;
    QSpinBox *from = nullptr, *to = nullptr;
    QLineEdit *pagesLineEdit = nullptr;
    QComboBox *pageSetCombo = nullptr;
    QCheckBox *reverse = nullptr;
    QSpinBox *copies = nullptr;
    QCheckBox *collate = nullptr;
    QGroupBox *duplex = nullptr;
    QRadioButton *noDuplex = nullptr, *duplexLong = nullptr, *duplexShort = nullptr;
    QGroupBox *colorMode = nullptr;
    QRadioButton *color = nullptr, *grayscale = nullptr;
    QDialogButtonBox *buttons = nullptr;
};

} // namespace report
