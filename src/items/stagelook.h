// What a stage tells the widget items standing on it about how to draw
// themselves: while it shows a tour, as the published tour shows them, with
// none of the marks that only editing needs. The stage implements it; items
// on any other scene draw as edited.
#pragma once

class StageLook
{
public:
    virtual bool showsTour() const = 0;

protected:
    ~StageLook() = default;
};
