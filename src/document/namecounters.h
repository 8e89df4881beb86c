// The numbers that give each project's new items their default names
// ("TextArea3", "Map1", "PopupWindow2"). Every kind counts in a static
// counter of its class; each open project keeps its own values of them, and
// the counters hold the values of one project at a time: the one most
// recently taken into use. Work on a project (placing an item in it, reading
// or writing its file) takes its counters into use first, so that one
// project's new items never change another's numbers or file.
#pragma once

#include <QHash>
#include <QPointer>

class LxDocument;

class NameCounters
{
public:
    // Puts the document's values into the kinds' counters, keeping those
    // of the project that held them until now. A document that never held
    // them starts every counter at 1. Null keeps the counters as they are.
    static void use(LxDocument *document);
    // The project whose values the counters hold; null when none.
    static LxDocument *inUse();

    // While it lives, the document's values are in the counters; then the
    // project that held them before takes them back.
    class Scope
    {
    public:
        explicit Scope(LxDocument *document);
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        QPointer<LxDocument> m_previous;
        bool m_switched = false;
    };

    // Takes the document's values into use for good (reading its file sets
    // them), unless cancelled: then the counters and the project that held
    // them are as before, and the document's own values are unchanged (a
    // file that proves broken leaves every project's numbers as they were).
    class Taking
    {
    public:
        explicit Taking(LxDocument *document);
        void cancel();
        Taking(const Taking &) = delete;
        Taking &operator=(const Taking &) = delete;

    private:
        QPointer<LxDocument> m_previous;
        QHash<const int *, int> m_before;
    };

    // The values a project keeps while another holds the counters, by
    // counter; a counter not listed stands at 1.
    using Values = QHash<const int *, int>;

private:
    static Values current();
    static void restore(const Values &values);
};
