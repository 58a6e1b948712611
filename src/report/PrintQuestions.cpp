// The questions to the print system: its queues, and what a queue can do.

#include "report/PrintQuestions.h"
#include "report/SavedSettings.h"

#include <cstring>

namespace report {

namespace detail {

QueueDetails detailsOf(ipp_t *response)
{
    QueueDetails details;
    details.answer = PrintSystemAnswer::Answered;
    details.known = true;
    if (ipp_attribute_t *sides = ippFindAttribute(response, "sides-supported", IPP_TAG_KEYWORD)) {
        for (int i = 0; i < ippGetCount(sides); ++i)
            details.twoSided = details.twoSided || std::strncmp(ippGetString(sides, i, nullptr), "two-sided", 9) == 0;
    }
    if (ipp_attribute_t *modes = ippFindAttribute(response, "print-color-mode-supported", IPP_TAG_KEYWORD)) {
        details.colour = ippContainsString(modes, "color") != 0;
    } else if (ipp_attribute_t *colour = ippFindAttribute(response, "color-supported", IPP_TAG_BOOLEAN)) {
        details.colour = ippGetBoolean(colour, 0) != 0;
    }
    if (ipp_attribute_t *sides = ippFindAttribute(response, "sides-default", IPP_TAG_KEYWORD)) {
        const QByteArray side = ippGetString(sides, 0, nullptr);
        if (side == "one-sided")
            details.sidesDefault = Sides::One;
        else if (side == "two-sided-long-edge")
            details.sidesDefault = Sides::LongEdge;
        else if (side == "two-sided-short-edge")
            details.sidesDefault = Sides::ShortEdge;
    }
    if (ipp_attribute_t *mode = ippFindAttribute(response, "print-color-mode-default", IPP_TAG_KEYWORD)) {
        const QByteArray ink = ippGetString(mode, 0, nullptr);
        details.greyDefault = ink.endsWith("monochrome") || ink.endsWith("bi-level");
    }
    return details;
}

} // namespace detail

using namespace detail;

QueueList listQueues()
{
    LifeSign life;
    return listQueues(life);
}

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
    want(request, {"printer-name"});
    const Answer printers = exchange(*connection, request, "/");
    if ((list.answer = heard(printers)) != PrintSystemAnswer::Answered)
        return list;
    std::vector<QByteArray> names;
    for (ipp_attribute_t *a = ippFindAttribute(printers.response.get(), "printer-name", IPP_TAG_NAME); a;
         a = ippFindNextAttribute(printers.response.get(), "printer-name", IPP_TAG_NAME))
        names.emplace_back(ippGetString(a, 0, nullptr));
    const QByteArray home = qgetenv("HOME");
    ipp_attribute_t *server = ippFindAttribute(serverDefault.response.get(), "printer-name", IPP_TAG_NAME);
    list.queues = savedQueues(names, savedSettingsFile(savedSettingsRoot() + "/lpoptions"),
                              home.isEmpty() ? QByteArray() : savedSettingsFile(home + "/.cups/lpoptions"),
                              {.lpdest = qgetenv("LPDEST"),
                               .printer = qgetenv("PRINTER"),
                               .serverDefault = server ? QByteArray(ippGetString(server, 0, nullptr)) : QByteArray()});
    return list;
}

QueueDetails queueDetails(const PrintQueue &queue)
{
    LifeSign life;
    return queueDetails(queue, life);
}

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
    if (!answer.response || !ok(answer.status))
        return details; // no such queue, or not to be asked about
    return detailsOf(answer.response.get());
}

} // namespace report
