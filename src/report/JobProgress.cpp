#include "report/JobProgress.h"

#include "ui/Wait.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace report {

namespace {

// The progress of a job, with "Annulla". Only a click on "Annulla" does
// anything: a key held down since the print began (Enter, Escape) finds no
// default button and does not close it.
class JobProgressDialog : public QDialog {
public:
    JobProgressDialog(const JobControl &job, QWidget *parent) : QDialog(parent), m_job(job)
    {
        setObjectName(QStringLiteral("dlgAvanzamento"));
        setWindowTitle(QStringLiteral(" Stampa"));
        // Not modal: the wait drops the other windows' input itself, and a
        // close asked of them meanwhile is kept for after the job.
        setWindowModality(Qt::NonModal);
        auto *layout = new QVBoxLayout(this);
        m_text = new QLabel(this);
        m_text->setObjectName(QStringLiteral("lblAvanzamento"));
        m_bar = new QProgressBar(this);
        m_bar->setObjectName(QStringLiteral("barAvanzamento"));
        m_bar->setRange(0, 1000);
        m_annulla = new QPushButton(QStringLiteral("&Annulla"), this);
        m_annulla->setObjectName(QStringLiteral("btnAnnulla"));
        m_annulla->setAutoDefault(false);
        m_annulla->setDefault(false);
        m_annulla->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(m_text);
        layout->addWidget(m_bar);
        layout->addWidget(m_annulla, 0, Qt::AlignRight);
        connect(m_annulla, &QPushButton::clicked, this, [this] {
            m_annulla->setEnabled(false);
            m_text->setText(kCancellingJob);
            m_job.cancel();
        });
        resize(420, sizeHint().height());
        showSent();
    }

    void showSent()
    {
        const qint64 total = m_job.total();
        const qint64 sent = std::clamp<qint64>(m_job.sent(), 0, total);
        m_bar->setValue(total > 0 ? int(sent * 1000 / total) : 0);
        if (m_annulla->isEnabled())
            m_text->setText(jobProgressText(sent, total));
    }

    // Closed only by the end of the job.
    void reject() override {}

private:
    const JobControl &m_job;
    QLabel *m_text = nullptr;
    QProgressBar *m_bar = nullptr;
    QPushButton *m_annulla = nullptr;
};

} // namespace

QString jobProgressText(qint64 sent, qint64 total)
{
    const QLocale italian(QLocale::Italian, QLocale::Italy);
    return QStringLiteral("Invio del documento alla stampante: %1 di %2.")
        .arg(italian.formattedDataSize(sent, 1, QLocale::DataSizeSIFormat),
             italian.formattedDataSize(total, 1, QLocale::DataSizeSIFormat));
}

JobControl controlOf(const std::shared_ptr<PrintJob> &job)
{
    // Each call holds the job: an abandoned worker may outlive the window's wait.
    return {[job] { return job->run(); },  [job] { job->cancel(); },       [job] { job->abandon(); },
            [job] { return job->sent(); }, [job] { return job->total(); }, [job] { return job->lastSignOfLife(); }};
}

JobOutcome runJob(const JobControl &job, QWidget *parent)
{
    ui::Worker<JobOutcome> worker(job.run);
    QElapsedTimer running;
    running.start();
    ui::Wait wait;
    std::unique_ptr<JobProgressDialog> progress; // closed before the wait ends
    while (!worker.finished()) {
        if (!progress && std::chrono::milliseconds(running.elapsed()) >= printLimits().progressAfter) {
            progress = std::make_unique<JobProgressDialog>(job, parent);
            progress->show();
            wait.letInputTo(progress.get());
            // "Annulla" can be clicked: the cursor says the program is busy, not held.
            QGuiApplication::changeOverrideCursor(Qt::BusyCursor);
        }
        if (progress)
            progress->showSent();
        if (std::chrono::steady_clock::now() - job.lastSignOfLife() > windowPatience()) {
            // The worker did not give up by itself: it is told to stop.
            job.abandon();
            const qint64 total = job.total();
            return total > 0 && job.sent() >= total ? JobOutcome::Unconfirmed : JobOutcome::Failed;
        }
        wait.pump();
    }
    return *worker.take();
}

} // namespace report
