// The questions to the print system: its queues, and what a queue can do.

#include "report/PrintQuestions.h"
#include "report/SavedSettings.h"

#include <cstring>
#include <map>

namespace report {

namespace detail {

// Reads a Get-Printer-Attributes answer that its caller has already judged whole and successful,
// so it marks the details as answered and known. Every capability it cannot find keeps whatever
// value QueueDetails starts with.
QueueDetails detailsOf(ipp_t *response)
{
    QueueDetails details;
    details.answer = PrintSystemAnswer::Answered;
    details.known = true;
    if (ipp_attribute_t *sides = ippFindAttribute(response, "sides-supported", IPP_TAG_KEYWORD)) {
        // Any value that begins with the nine letters of "two-sided" counts: "two-sided-long-edge"
        // and "two-sided-short-edge" set twoSided, while "one-sided" does not.
        for (int i = 0; i < ippGetCount(sides); ++i)
            details.twoSided = details.twoSided || std::strncmp(ippGetString(sides, i, nullptr), "two-sided", 9) == 0;
    }
    // The list of colour modes wins when it is present. The boolean is read only when that list is
    // missing, and if neither is found, colour keeps its starting value.
    if (ipp_attribute_t *modes = ippFindAttribute(response, "print-color-mode-supported", IPP_TAG_KEYWORD)) {
        details.colour = ippContainsString(modes, "color") != 0;
    } else if (ipp_attribute_t *colour = ippFindAttribute(response, "color-supported", IPP_TAG_BOOLEAN)) {
        details.colour = ippGetBoolean(colour, 0) != 0;
    }
    if (ipp_attribute_t *sides = ippFindAttribute(response, "sides-default", IPP_TAG_KEYWORD)) {
        const QByteArray side = ippGetString(sides, 0, nullptr);
        // Any other keyword leaves sidesDefault as it was.
        if (side == "one-sided")
            details.sidesDefault = Sides::One;
        else if (side == "two-sided-long-edge")
            details.sidesDefault = Sides::LongEdge;
        else if (side == "two-sided-short-edge")
            details.sidesDefault = Sides::ShortEdge;
    }
    if (ipp_attribute_t *mode = ippFindAttribute(response, "print-color-mode-default", IPP_TAG_KEYWORD)) {
        const QByteArray ink = ippGetString(mode, 0, nullptr);
        // The match is on the ending, so any mode keyword ending in "monochrome" or "bi-level"
        // counts as grey, and "color" does not.
        details.greyDefault = ink.endsWith("monochrome") || ink.endsWith("bi-level");
    }
    return details;
}

} // namespace detail

using namespace detail;

namespace {

// The queues' names, in the print server's order, and the device of each
// temporary queue: one the scheduler made for a printer found on the
// network, which it removes once unused for a while. A job or a question
// then makes it again, as for the printer found.
std::map<QByteArray, QByteArray> temporaryQueues(ipp_t *response, std::vector<QByteArray> &names)
{
    std::map<QByteArray, QByteArray> temporary;
    // Walks the answer one printer group at a time. The inner loop stops at a nameless separator
    // or another group tag, and the outer step passes over that one attribute before the next
    // group begins.
    for (ipp_attribute_t *a = ippFirstAttribute(response); a;) {
        QByteArray name, device;
        bool made = false;
        for (; a && ippGetName(a) && ippGetGroupTag(a) == IPP_TAG_PRINTER; a = ippNextAttribute(response)) {
            const char *attribute = ippGetName(a);
            if (std::strcmp(attribute, "printer-name") == 0)
                name = ippGetString(a, 0, nullptr);
            else if (std::strcmp(attribute, "device-uri") == 0)
                device = ippGetString(a, 0, nullptr);
            else if (std::strcmp(attribute, "printer-is-temporary") == 0)
                made = ippGetBoolean(a, 0) != 0;
        }
        // A group without a printer-name is dropped entirely. A temporary queue is kept in the map
        // only if it has a device, since a queue's deviceUri is what later sends it through
        // makeLocalQueue.
        if (!name.isEmpty()) {
            names.push_back(name);
            if (made && !device.isEmpty())
                temporary[name] = device;
        }
        if (a)
            a = ippNextAttribute(response);
    }
    return temporary;
}

} // namespace

// With no LifeSign from the caller, a local one serves for this call only.
QueueList listQueues()
{
    LifeSign life;
    return listQueues(life);
}

// Both questions share one connection. The first one not heard as Answered ends the list with that
// answer and no queues.
QueueList listQueues(LifeSign &life)
{
    QueueList list;
    const auto connection = questionTo(life);
    if (!connection) {
        list.answer = PrintSystemAnswer::Unreachable;
        return list;
    }
    // The server's default, then its queues, over the one connection.
    ipp_t *request = ippNewRequest(IPP_OP_CUPS_GET_DEFAULT);
    want(request, {"printer-name"});
    const Answer serverDefault = exchange(*connection, request, "/");
    if ((list.answer = heard(serverDefault)) != PrintSystemAnswer::Answered)
        return list;
    request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    want(request, {"printer-name", "printer-is-temporary", "device-uri"});
    const Answer printers = exchange(*connection, request, "/");
    if ((list.answer = heard(printers)) != PrintSystemAnswer::Answered)
        return list;
    std::vector<QByteArray> names;
    const std::map<QByteArray, QByteArray> temporary = temporaryQueues(printers.response.get(), names);
    // When HOME is empty, the user's own lpoptions is passed as an empty path. Only the
    // system-wide file and the environment variables then take part.
    const QByteArray home = qgetenv("HOME");
    ipp_attribute_t *server = ippFindAttribute(serverDefault.response.get(), "printer-name", IPP_TAG_NAME);
    list.queues = savedQueues(names, savedSettingsFile(savedSettingsRoot() + "/lpoptions"),
                              home.isEmpty() ? QByteArray() : savedSettingsFile(home + "/.cups/lpoptions"),
                              {.lpdest = qgetenv("LPDEST"),
                               .printer = qgetenv("PRINTER"),
                               .serverDefault = server ? QByteArray(ippGetString(server, 0, nullptr)) : QByteArray()});
    // The device is attached after savedQueues, so each PrintQueue whose name is temporary carries
    // it, instances included.
    for (PrintQueue &queue : list.queues)
        if (const auto made = temporary.find(queue.name); made != temporary.end())
            queue.deviceUri = made->second;
    return list;
}

QueueDetails queueDetails(const PrintQueue &queue)
{
    LifeSign life;
    return queueDetails(queue, life);
}

// Asks over one connection. That connection first makes the scheduler's queue for a printer found
// on the network, then asks that queue.
QueueDetails queueDetails(const PrintQueue &queue, LifeSign &life)
{
    QueueDetails details;
    const auto connection = questionTo(life);
    if (!connection) {
        details.answer = PrintSystemAnswer::Unreachable;
        return details;
    }
    // A printer found on the network is asked through the queue the
    // scheduler makes for it, as a job to it goes.
    QByteArray name = queue.name;
    // The made queue's name replaces the listed one. If the server is heard but no name comes
    // back, the details return with only that answer set.
    if (!queue.deviceUri.isEmpty()) {
        const LocalQueue made = makeLocalQueue(*connection, queue);
        if ((details.answer = heard(made.answer)) != PrintSystemAnswer::Answered || made.name.isEmpty())
            return details;
        name = made.name;
    }
    ipp_t *request = newRequest(IPP_OP_GET_PRINTER_ATTRIBUTES, "printer-uri", printerUri(name));
    want(request, {"color-supported", "print-color-mode-supported", "sides-supported", "sides-default",
                   "print-color-mode-default"});
    const Answer answer = exchange(*connection, request, "/");
    if ((details.answer = heard(answer)) != PrintSystemAnswer::Answered)
        return details;
    // A server that answers but refuses is still Answered here. The caller therefore learns the
    // server spoke, while known is not set.
    if (!answer.response || !ok(answer.status))
        return details; // no such queue, or not to be asked about
    return detailsOf(answer.response.get());
}

} // namespace report
