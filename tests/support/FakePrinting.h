#pragma once
// A recording printing output for tests: every preview, print and PDF request
// is kept with a copy of its document, nothing reaches a printer or a dialog,
// and a test may script the outcome of the next requests.

#include "report/Output.h"

#include <deque>
#include <vector>

class FakePrinting : public report::Output {
public:
    enum class Kind { Preview, Print, Pdf };
    struct Request {
        Kind kind;
        report::Document document; // as filled when it was handed over
        QString path;              // PDF requests only
    };

    FakePrinting();           // installs itself as the output
    ~FakePrinting() override; // restores the previous output

    report::Result preview(const report::Document &document, QWidget *parent) override;
    report::Result print(const report::Document &document, QWidget *parent) override;
    report::Result savePdf(const report::Document &document, const QString &path) override;

    // Outcomes of the next requests, in order; Done once the queue is empty.
    std::deque<report::Result> results;
    // When true, a PDF request that comes out Done is also written to its path
    // by the real output (its outcome counts then), so a test can read the file.
    bool writePdf = false;
    std::vector<Request> requests;

    // The last request; fails the test (and throws) when there was none.
    const Request &last() const;
    const report::Document &lastDocument() const { return last().document; }

private:
    report::Result record(Kind kind, const report::Document &document, const QString &path = {});
    report::Output *m_previous = nullptr;
};
