#pragma once

#include "platform/components/Control.h"

class QProgressBar;

namespace platform {

// A progress bar from Min to Max; StepIt advances Position by Step, wrapping to Min past Max.
class ProgressBar : public Control {
    Q_OBJECT
public:
    explicit ProgressBar(Component* owner);

    int min() const { return m_min; }
    void setMin(int v);
    int max() const { return m_max; }
    void setMax(int v);
    int position() const { return m_position; }
    void setPosition(int v);
    int step() const { return m_step; }
    void setStep(int v) { m_step = v; }
    void stepIt();
    void stepBy(int delta);

    static const PropertyTable& staticProperties();
    const PropertyTable& properties() const override { return staticProperties(); }

private:
    QProgressBar* bar() const;
    void apply();

    int m_min = 0;
    int m_max = 100;
    int m_position = 0;
    int m_step = 10;
};

} // namespace platform
