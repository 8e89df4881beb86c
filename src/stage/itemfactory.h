// The stage's item factory: which widget kind each tool of the tool box
// makes. Each kind placed with a tool adds one row to the table in
// itemfactory.cpp.
#pragma once

class WidgetItem;

class ItemFactory
{
public:
    using Maker = WidgetItem *(*)();

    // A new item of the tool's kind, without parent and with the kind's
    // defaults, or null when the tool makes none.
    static WidgetItem *make(int tool);

    // Puts a maker in place of the tool's row while it lives (tests use it
    // to place kinds of their own).
    class Override
    {
    public:
        Override(int tool, Maker maker);
        ~Override();
        Override(const Override &) = delete;
        Override &operator=(const Override &) = delete;

    private:
        int m_tool;
        Maker m_previous;
    };
};
