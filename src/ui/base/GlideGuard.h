// The one application-wide filter behind TBaseForm and TBaseFrame.
#pragma once

class QAbstractScrollArea;

namespace norvex::ui {

// True while the box's list glides on after a flick or a programmatic scroll.
bool IsScrolling(const QAbstractScrollArea* Box);
// Installs the filter once; forms and frames call it when they are created.
void EnsureGlideGuard();

}  // namespace norvex::ui
