#include "report/PrinterDialog.h"

#include "records/Error.h"
#include "ui/MessageBox.h"
#include "ui/World.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace report {

namespace {

// How often the dialog looks whether the print system has answered.
constexpr std::chrono::milliseconds kCollectEvery{20};

template <class Widget, class... Args>
Widget *named(const char *name, Args &&...args)
{
    auto *widget = new Widget(std::forward<Args>(args)...);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The PDF file proposed for a document: its name, in the program folder.
QString proposedFile(const QString &documentName)
{
    QString name = documentName.trimmed();
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
        name.prepend(QStringLiteral("Stampa"));
    return ui::programFolder() + name + QStringLiteral(".pdf");
}

} // namespace

namespace {
PrintQuestions g_questions;
} // namespace

PrintQuestions printQuestions()
{
    PrintQuestions questions = g_questions;
    if (!questions.queues)
        questions.queues = [](LifeSign &life) { return listQueues(life); };
    if (!questions.details)
        questions.details = [](const PrintQueue &queue, LifeSign &life) { return queueDetails(queue, life); };
    if (!questions.browse)
        questions.browse = [](LifeSign &life, const PrintQuestions::Found &found) { return browseQueues(life, found); };
    return questions;
}

PrintQuestions setPrintQuestions(PrintQuestions questions) { return std::exchange(g_questions, std::move(questions)); }

ColourMode jobColour(const PrintRequest &request)
{
    if (request.ink == Ink::Grey)
        return ColourMode::Grey;
    return request.colourChosen ? ColourMode::Colour : ColourMode::Unsaid;
}

QString replacePdfFile(const QString &path)
{
    return QStringLiteral("Attenzione: il file \"%1\" esiste già.\r\n\r\nSi vuole sostituirlo?")
        .arg(QDir::toNativeSeparators(path));
}

PrinterDialog::PrinterDialog(const QString &documentName, int pageCount, QWidget *parent)
    : QDialog(parent), m_pageCount(std::max(1, pageCount)), m_to(m_pageCount)
{
    setObjectName(QStringLiteral("dlgStampa"));
    setWindowTitle(QStringLiteral(" Stampa"));
    m_request.file = proposedFile(documentName);

    auto *layout = new QVBoxLayout(this);
    buildPrinter();
    buildPages();
    buildCopies();
    buildSidesAndInk();
    buttons = named<QDialogButtonBox>("buttons", QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Stampa"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annulla"));
    // Enter is Stampa wherever the focus is, Escape is Annulla; Space presses
    // only the button that has the focus.
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    buttons->button(QDialogButtonBox::Cancel)->setAutoDefault(false);
    for (QGroupBox *group : findChildren<QGroupBox *>(Qt::FindDirectChildrenOnly))
        layout->addWidget(group);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &PrinterDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &PrinterDialog::reject);
    connectState();
    orderForTab();

    // The printers are asked for on a worker, and looked for on the network on
    // another; the dialog collects them.
    m_asking.start([ask = printQuestions().queues](LifeSign &life) { return ask(life); });
    m_browsing.start([ask = printQuestions().browse, found = m_found](LifeSign &life) {
        return ask(life, [found](PrintQueue queue) {
            const std::lock_guard hold(found->lock);
            found->queues.push_back(std::move(queue));
        });
    });
    m_collect.setInterval(kCollectEvery);
    connect(&m_collect, &QTimer::timeout, this, &PrinterDialog::collect);
    m_collect.start();
    m_listSaid = kLookingForPrinters;
    chosen(-1);
}

// Leaving the workers abandons them: told to stop, they end on their own.
PrinterDialog::~PrinterDialog() { stopAsking(); }

// The collecting stops on its own once nothing is asked.
void PrinterDialog::stopAsking()
{
    m_asking.drop();
    m_detailing.drop();
    m_browsing.drop();
}

// Top to bottom, the printer first, where the focus starts as the first in
// the order.
void PrinterDialog::orderForTab()
{
    // The buttons from left to right, as the style lays them out.
    QWidget *stampa = buttons->button(QDialogButtonBox::Ok);
    QWidget *annulla = buttons->button(QDialogButtonBox::Cancel);
    const int layout = style()->styleHint(QStyle::SH_DialogButtonLayout, nullptr, buttons);
    if (layout == QDialogButtonBox::MacLayout || layout == QDialogButtonBox::GnomeLayout)
        std::swap(stampa, annulla);
    QWidget *const order[] = {printers,         filename,      btnSfoglia,   printAll,  printRange, from,    to,
                              pagesRadioButton, pagesLineEdit, pageSetCombo, reverse,   copies,     collate, noDuplex,
                              duplexLong,       duplexShort,   color,        grayscale, stampa,     annulla};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void PrinterDialog::buildPrinter()
{
    auto *group = named<QGroupBox>("grpStampante", QStringLiteral("Stampante"), this);
    auto *form = new QVBoxLayout(group);
    printers = named<QComboBox>("printers");
    printers->addItem(kPrintToFile);
    printers->setCurrentIndex(-1); // empty while the label says it looks for the printers
    lblStato = named<QLabel>("lblStato");
    lblStato->setWordWrap(true);
    filename = named<QLineEdit>("filename", m_request.file);
    // The whole path proposed is readable, as far as the screen allows.
    const QScreen *display = screen(); // the parent's, or the primary one
    const int room = display ? display->availableGeometry().width() * 3 / 4 : 1024;
    filename->setMinimumWidth(std::min(filename->fontMetrics().horizontalAdvance(m_request.file) + 16, room));
    btnSfoglia = named<QPushButton>("btnSfoglia", QStringLiteral("Sfoglia..."));
    btnSfoglia->setAutoDefault(false);
    auto *file = new QHBoxLayout;
    auto *fileLabel = new QLabel(QStringLiteral("File:"));
    fileLabel->setBuddy(filename);
    file->addWidget(fileLabel);
    file->addWidget(filename, 1);
    file->addWidget(btnSfoglia);
    form->addWidget(printers);
    form->addWidget(lblStato);
    form->addLayout(file);
}

void PrinterDialog::buildPages()
{
    auto *group = named<QGroupBox>("grpPagine", QStringLiteral("Pagine da stampare"), this);
    auto *grid = new QFormLayout(group);
    printAll = named<QRadioButton>("printAll", QStringLiteral("Tutte"));
    printAll->setChecked(true);
    printRange = named<QRadioButton>("printRange", QStringLiteral("Da"));
    from = named<QSpinBox>("from");
    to = named<QSpinBox>("to");
    for (QSpinBox *page : {from, to})
        page->setRange(1, m_pageCount);
    to->setValue(m_pageCount);
    auto *range = new QHBoxLayout;
    range->addWidget(from);
    range->addWidget(new QLabel(QStringLiteral("a")));
    range->addWidget(to);
    range->addStretch();
    pagesRadioButton = named<QRadioButton>("pagesRadioButton", QStringLiteral("Pagine"));
    pagesLineEdit = named<QLineEdit>("pagesLineEdit");
    pagesLineEdit->setPlaceholderText(QStringLiteral("ad esempio 1,3-5"));
    pageSetCombo = named<QComboBox>("pageSetCombo");
    pageSetCombo->addItems(
        {QStringLiteral("Tutte le pagine"), QStringLiteral("Pagine dispari"), QStringLiteral("Pagine pari")});
    reverse = named<QCheckBox>("reverse", QStringLiteral("Ordine inverso (dall'ultima pagina)"));
    grid->addRow(printAll);
    grid->addRow(printRange, range);
    grid->addRow(pagesRadioButton, pagesLineEdit);
    grid->addRow(QStringLiteral("Stampa:"), pageSetCombo);
    grid->addRow(reverse);
}

void PrinterDialog::buildCopies()
{
    auto *group = named<QGroupBox>("grpCopie", QStringLiteral("Copie"), this);
    auto *row = new QHBoxLayout(group);
    copies = named<QSpinBox>("copies");
    copies->setRange(1, 999);
    collate = named<QCheckBox>("collate", QStringLiteral("Fascicola"));
    collate->setChecked(true);
    collate->setEnabled(false);
    row->addWidget(new QLabel(QStringLiteral("Numero di copie:")));
    row->addWidget(copies);
    row->addWidget(collate);
    row->addStretch();
}

void PrinterDialog::buildSidesAndInk()
{
    duplex = named<QGroupBox>("duplex", QStringLiteral("Fronte-retro"), this);
    auto *sides = new QVBoxLayout(duplex);
    noDuplex = named<QRadioButton>("noDuplex", QStringLiteral("Disattivato"));
    duplexLong = named<QRadioButton>("duplexLong", QStringLiteral("Rilegatura sul lato lungo"));
    duplexShort = named<QRadioButton>("duplexShort", QStringLiteral("Rilegatura sul lato corto"));
    for (QRadioButton *side : {noDuplex, duplexLong, duplexShort})
        sides->addWidget(side);
    colorMode = named<QGroupBox>("colorMode", QStringLiteral("Colore"), this);
    auto *inks = new QVBoxLayout(colorMode);
    color = named<QRadioButton>("color", QStringLiteral("A colori"));
    grayscale = named<QRadioButton>("grayscale", QStringLiteral("Scala di grigi"));
    inks->addWidget(color);
    inks->addWidget(grayscale);
}

// Every control keeps the request (or the page choice it is made of) up to
// date as the user changes it.
void PrinterDialog::connectState()
{
    connect(printers, &QComboBox::currentIndexChanged, this, &PrinterDialog::chosen);
    connect(filename, &QLineEdit::textChanged, this, [this](const QString &text) { m_request.file = text; });
    connect(btnSfoglia, &QPushButton::clicked, this, &PrinterDialog::chooseFile);
    const auto pagesBy = [this](QRadioButton *button, Pages pages) {
        connect(button, &QRadioButton::toggled, this, [this, pages](bool on) {
            if (on)
                m_pages = pages;
            from->setEnabled(m_pages == Pages::Range);
            to->setEnabled(m_pages == Pages::Range);
            pagesLineEdit->setEnabled(m_pages == Pages::List);
        });
    };
    pagesBy(printAll, Pages::All);
    pagesBy(printRange, Pages::Range);
    pagesBy(pagesRadioButton, Pages::List);
    from->setEnabled(false);
    to->setEnabled(false);
    pagesLineEdit->setEnabled(false);
    connect(from, &QSpinBox::valueChanged, this, [this](int page) { m_from = page; });
    connect(to, &QSpinBox::valueChanged, this, [this](int page) { m_to = page; });
    connect(pagesLineEdit, &QLineEdit::textChanged, this, [this](const QString &text) { m_list = text; });
    connect(pageSetCombo, &QComboBox::currentIndexChanged, this,
            [this](int set) { m_request.pages.set = PageSet(std::clamp(set, 0, 2)); });
    connect(reverse, &QCheckBox::toggled, this, [this](bool on) { m_request.pages.reverse = on; });
    connect(copies, &QSpinBox::valueChanged, this, [this](int count) {
        m_request.pages.copies = count;
        collate->setEnabled(count > 1);
        if (!m_showing)
            m_userCopies = count;
    });
    connect(collate, &QCheckBox::toggled, this, [this](bool on) { m_request.pages.collate = on; });
    const auto sidesBy = [this](QRadioButton *button, Sides sides) {
        connect(button, &QRadioButton::toggled, this, [this, sides](bool on) {
            if (!on)
                return;
            m_request.sides = sides;
            if (!m_showing)
                m_userSides = sides;
        });
    };
    sidesBy(noDuplex, Sides::One);
    sidesBy(duplexLong, Sides::LongEdge);
    sidesBy(duplexShort, Sides::ShortEdge);
    const auto inkBy = [this](QRadioButton *button, bool grey) {
        connect(button, &QRadioButton::toggled, this, [this, grey](bool on) {
            if (on && !m_showing)
                m_userGrey = grey;
        });
    };
    inkBy(color, false);
    inkBy(grayscale, true);
}

void PrinterDialog::say(const QString &text)
{
    lblStato->setText(text);
    lblStato->setVisible(!text.isEmpty());
}

// Takes what a worker has brought; gives up on one that has shown no sign of
// life for the window's patience (its print server silent, or the worker
// stuck where the print system's limits do not reach), never on one that
// keeps moving, however slowly.
template <class Answer, class Arrived>
void PrinterDialog::collectFrom(Question<Answer> &question, Arrived arrived)
{
    if (!question)
        return;
    std::optional<Answer> answer = question.worker->take();
    if (!answer && LifeSign::Clock::now() - question.life->lastSeen() <= windowPatience())
        return;
    question.drop();
    arrived(answer.value_or(Answer{}));
}

void PrinterDialog::collect()
{
    collectFrom(m_asking, [this](const QueueList &list) { queuesArrived(list); });
    collectFrom(m_detailing, [this](const QueueDetails &details) { detailsArrived(details); });
    // Browsing goes on while the dialog is open, silent as long as nothing
    // new is found: nothing waits on it, so no silence ends it.
    const bool browsed = m_browsing && m_browsing.worker->finished();
    std::vector<PrintQueue> found;
    {
        const std::lock_guard hold(m_found->lock);
        found.swap(m_found->queues);
    }
    if (!found.empty())
        foundArrived(std::move(found));
    if (browsed)
        m_browsing.drop();
    if (!m_asking && !m_detailing && !m_browsing)
        m_collect.stop();
}

void PrinterDialog::queuesArrived(const QueueList &list)
{
    m_listed = true;
    if (list.answer == PrintSystemAnswer::Answered)
        m_installed = list.queues;
    if (list.answer != PrintSystemAnswer::Answered || list.queues.empty()) {
        m_listSaid = list.answer == PrintSystemAnswer::Silent        ? kPrintSystemSilent
                     : list.answer == PrintSystemAnswer::Unreachable ? kPrintSystemAbsent
                     : m_network.empty()                             ? kNoPrinter
                                                                     : QString();
    } else {
        m_listSaid.clear();
    }
    showList();
    say(m_listSaid);
    if (printers->currentIndex() < 0)
        printers->setCurrentIndex(printers->count() - 1);
}

// The same destination by the print system's rule: names in any letter case.
namespace {
bool sameName(const PrintQueue &a, const PrintQueue &b)
{
    return a.name.compare(b.name, Qt::CaseInsensitive) == 0 && a.instance == b.instance;
}
} // namespace

void PrinterDialog::foundArrived(std::vector<PrintQueue> found)
{
    for (PrintQueue &queue : found)
        if (std::none_of(m_network.begin(), m_network.end(), [&](const PrintQueue &q) { return sameName(q, queue); }))
            m_network.push_back(std::move(queue));
    showList();
    // Nothing installed, but something found: nothing left to regret.
    if (m_listSaid == kNoPrinter) {
        m_listSaid.clear();
        say(m_listSaid);
    }
}

// The rows: the installed queues, then the printers found on the network
// under a name no queue has. What the user chose stays chosen (a printer
// found that has become a queue as that queue); the default is chosen once
// the queues come, where nothing was.
void PrinterDialog::showList()
{
    const int index = printers->currentIndex();
    const bool file = index >= 0 && size_t(index) == m_queues.size();
    const std::optional<PrintQueue> was = m_request.queue;
    std::vector<PrintQueue> rows = m_installed;
    for (const PrintQueue &found : m_network)
        if (std::none_of(rows.begin(), rows.end(), [&](const PrintQueue &q) { return sameName(q, found); }))
            rows.push_back(found);
    m_filling = true;
    while (printers->count() > 1)
        printers->removeItem(0);
    m_queues = std::move(rows);
    for (size_t i = 0; i < m_queues.size(); ++i)
        printers->insertItem(int(i), m_queues[i].label());
    int now = file ? printers->count() - 1 : -1;
    if (was) {
        const auto at =
            std::find_if(m_queues.begin(), m_queues.end(), [&](const PrintQueue &q) { return sameName(q, *was); });
        now = at == m_queues.end() ? -1 : int(at - m_queues.begin());
    } else if (!file && m_listed && !m_installed.empty()) {
        now = 0;
    }
    printers->setCurrentIndex(now);
    m_filling = false;
    const bool same = now < 0 ? index < 0 && !was
                      : was   ? size_t(now) < m_queues.size() && m_queues[size_t(now)].deviceUri == was->deviceUri
                                  && sameName(m_queues[size_t(now)], *was)
                            : file;
    if (!same)
        chosen(now);
}

// The printer or the file the user chose: what the dialog offers for it.
void PrinterDialog::chosen(int index)
{
    if (m_filling)
        return;
    const bool printer = index >= 0 && size_t(index) < m_queues.size();
    m_request.queue = printer ? std::optional<PrintQueue>(m_queues[size_t(index)]) : std::nullopt;
    const bool file = !printer && index >= 0;
    filename->setEnabled(file);
    btnSfoglia->setEnabled(file);
    buttons->button(QDialogButtonBox::Ok)->setEnabled(index >= 0);
    // A former printer's question is no longer of interest.
    m_detailing.drop();
    say(m_listSaid);
    if (!printer) {
        // A file has one side, one copy, and may be grey: it starts in colour.
        m_greyStart.reset();
        m_copiesStart.reset();
        offerDetails(false, file);
        return;
    }
    // The user's saved choice is known at once; the queue's default comes with its details.
    m_sidesStart = savedSides(m_request.queue->options);
    m_greyStart = savedGrey(m_request.queue->options);
    m_copiesStart = savedCopies(m_request.queue->options, copies->maximum());
    offerDetails(std::nullopt, std::nullopt);
    m_detailing.start(
        [ask = printQuestions().details, queue = *m_request.queue](LifeSign &life) { return ask(queue, life); });
    m_collect.start();
}

void PrinterDialog::detailsArrived(const QueueDetails &details)
{
    if (details.answer != PrintSystemAnswer::Answered) {
        say(kPrinterSilent);
        return; // what it offers stays unknown
    }
    if (!details.known) {
        say(kPrinterUnknown);
        offerDetails(false, false);
        return;
    }
    if (!m_sidesStart)
        m_sidesStart = details.sidesDefault;
    if (!m_greyStart)
        m_greyStart = details.greyDefault;
    offerDetails(details.twoSided, details.colour);
}

// What the destination offers, where known, can be changed; the choices show
// what the job will carry.
void PrinterDialog::offerDetails(std::optional<bool> twoSided, std::optional<bool> colour)
{
    m_twoSided = twoSided;
    m_colour = colour;
    duplex->setEnabled(twoSided.value_or(false));
    colorMode->setEnabled(colour.value_or(false));
    showSidesAndInk();
}

// The user's choice made here, else the destination's start; one side and
// colour where the destination is known not to offer the other. Where the
// printer has not told what it offers and nothing was chosen, none: the
// queue's own default.
std::optional<Sides> PrinterDialog::sidesShown() const
{
    if (m_twoSided == false)
        return Sides::One;
    if (const std::optional<Sides> sides = m_userSides ? m_userSides : m_sidesStart)
        return sides;
    return m_twoSided ? std::optional(Sides::One) : std::nullopt;
}

std::optional<bool> PrinterDialog::greyShown() const
{
    if (m_colour == false)
        return false;
    if (const std::optional<bool> grey = m_userGrey ? m_userGrey : m_greyStart)
        return grey;
    return m_colour ? std::optional(false) : std::nullopt;
}

namespace {
// Shows `on` checked among its exclusive group, or none of them.
void check(std::initializer_list<QRadioButton *> group, QRadioButton *on)
{
    for (QRadioButton *button : group) {
        button->setAutoExclusive(false);
        button->setChecked(button == on);
        button->setAutoExclusive(true);
    }
}
} // namespace

// The choices show what the job will carry.
void PrinterDialog::showSidesAndInk()
{
    const std::optional<Sides> sides = sidesShown();
    const std::optional<bool> grey = greyShown();
    m_showing = true;
    check({noDuplex, duplexLong, duplexShort}, !sides                      ? nullptr
                                               : *sides == Sides::One      ? noDuplex
                                               : *sides == Sides::LongEdge ? duplexLong
                                                                           : duplexShort);
    check({color, grayscale}, !grey ? nullptr : *grey ? grayscale : color);
    copies->setValue(m_userCopies.value_or(m_copiesStart.value_or(1)));
    m_showing = false;
}

void PrinterDialog::chooseFile()
{
    const QString chosenFile = ui::saveFileName(this, QStringLiteral(" Salva la stampa in PDF"), m_request.file,
                                                QStringLiteral("Documenti PDF (*.pdf)"), QStringLiteral("pdf"));
    if (!chosenFile.isEmpty())
        filename->setText(chosenFile);
}

// The pages of the range or of the list; a list that is no list, or that names
// a page the document lacks, is told and the dialog stays, the list as typed.
bool PrinterDialog::pagesChosen(PageChoice &pages)
{
    pages.ranges = {};
    switch (m_pages) {
    case Pages::All:
        return true;
    case Pages::Range:
        pages.ranges.addRange(std::min(m_from, m_to), std::max(m_from, m_to));
        return true;
    case Pages::List:
        break;
    }
    const QPageRanges listed = pageList(m_list);
    if (listed.isEmpty() || listed.lastPage() > m_pageCount) {
        ui::warning(listed.isEmpty() ? kBadPageList : pagesBeyondEnd(m_pageCount), this);
        pagesLineEdit->setFocus();
        return false;
    }
    pages.ranges = listed;
    return true;
}

// A PDF file needs a name, and replaces an existing file only when the user
// says so. A name without a folder goes to the program folder.
bool PrinterDialog::fileChosen()
{
    QString typed = m_request.file.trimmed();
    if (typed.isEmpty()) {
        ui::warning(kNoPdfName, this);
        filename->setFocus();
        return false;
    }
    if (!typed.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        typed += QStringLiteral(".pdf");
    const QFileInfo file(QDir(ui::programFolder()).absoluteFilePath(QDir::fromNativeSeparators(typed)));
    // Nothing is written through a link, even one that leads nowhere.
    if (file.isSymLink()) {
        ui::error(records::LinkRefused(file.filePath()).message(), this);
        filename->setFocus();
        return false;
    }
    if (file.exists() && !ui::ask(replacePdfFile(file.filePath()), this)) {
        filename->setFocus();
        return false;
    }
    m_request.file = file.filePath();
    return true;
}

void PrinterDialog::accept()
{
    if (printers->currentIndex() < 0)
        return;
    PrintRequest &request = m_request;
    if (!pagesChosen(request.pages))
        return;
    if (!request.queue && !fileChosen())
        return;
    // Copies and reverse order lay the pages out by sheets, which the sides
    // make: those the printer has not told yet are waited for. Otherwise what
    // it has not told is left to it, and what it is known not to offer is not
    // asked of it.
    if (!sidesShown() && (request.pages.copies > 1 || request.pages.reverse) && !waitForDetails())
        return;
    request.sides = sidesShown();
    const std::optional<bool> grey = greyShown();
    request.ink = grey == true ? Ink::Grey : Ink::Colour;
    // Said where the printer prints in colour, or where colour was chosen for
    // one that has not told; a black printer is told nothing.
    request.colourChosen = request.queue && m_colour != false && grey.has_value();
    // Sides left to the queue are counted as one: nothing says otherwise.
    request.pages.pagesPerSheet =
        request.queue ? pagesPerSheet(request.sides.value_or(Sides::One), request.queue->options) : 1;
    QDialog::accept();
}

// The chosen printer's details, waited for as long as the printer shows
// life. False when nothing is chosen any more.
bool PrinterDialog::waitForDetails()
{
    if (!m_detailing)
        return true;
    QPushButton *stampa = buttons->button(QDialogButtonBox::Ok);
    stampa->setEnabled(false);
    say(kWaitingForPrinter);
    ui::waitUntil([this] { return !m_detailing; });
    stampa->setEnabled(printers->currentIndex() >= 0);
    return printers->currentIndex() >= 0;
}

void PrinterDialog::done(int result)
{
    stopAsking();
    QDialog::done(result);
}

} // namespace report
