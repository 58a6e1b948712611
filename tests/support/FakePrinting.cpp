// The recording printing output of the tests (see FakePrinting.h).

#include "support/FakePrinting.h"

#include <gtest/gtest.h>
#include <stdexcept>

// Each constructor saves the output it replaces and the destructor puts it back, so nested fakes
// unwind in order.
FakePrinting::FakePrinting() { m_previous = report::setOutput(this); }

FakePrinting::~FakePrinting() { report::setOutput(m_previous); }

// A request is logged before its outcome is taken, so a scripted failure still shows in requests;
// once results is empty the outcome is Done.
report::Result FakePrinting::record(Kind kind, const report::Document &document, const QString &path)
{
    requests.push_back({kind, document, path});
    if (results.empty())
        return report::Result::Done;
    const report::Result result = results.front();
    results.pop_front();
    return result;
}

report::Result FakePrinting::preview(const report::Document &document, QWidget *)
{
    return record(Kind::Preview, document);
}

report::Result FakePrinting::print(const report::Document &document, QWidget *)
{
    return record(Kind::Print, document);
}

report::Result FakePrinting::savePdf(const report::Document &document, const QString &path)
{
    // Only a Done outcome with writePdf set reaches the real PrinterOutput, whose result then
    // replaces Done; a scripted failure writes no file.
    const report::Result result = record(Kind::Pdf, document, path);
    if (result == report::Result::Done && writePdf)
        return report::PrinterOutput().savePdf(document, path);
    return result;
}

const FakePrinting::Request &FakePrinting::last() const
{
    if (requests.empty()) {
        ADD_FAILURE() << "nothing was previewed, printed or saved as PDF";
        throw std::logic_error("no printing request");
    }
    return requests.back();
}
