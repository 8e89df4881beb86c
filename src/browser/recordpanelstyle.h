// The look the record panels share: grey, white captions, light input fields.
#pragma once

class QWidget;

namespace RecordPanelStyle {

// The panel's own background and the colours of its captions and fields.
void apply(QWidget *panel, const char *background);

} // namespace RecordPanelStyle
