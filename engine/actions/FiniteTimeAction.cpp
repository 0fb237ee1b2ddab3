// Start and stop bookkeeping shared by every finite action.
#include "engine/actions/FiniteTimeAction.h"

namespace lark {

void FiniteTimeAction::startWithTarget(Node* target)
{
    ++_runSerial;
    Action::startWithTarget(target);
}

void FiniteTimeAction::stop()
{
    ++_runSerial;
    Action::stop();
}

} // namespace lark
