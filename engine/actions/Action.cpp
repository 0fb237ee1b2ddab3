// Shared behaviour of actions: remembering and forgetting the target.
#include "engine/actions/Action.h"

namespace lark {

void Action::startWithTarget(Node* target)
{
    _originalTarget = target;
    _target = target;
}

void Action::stop()
{
    _target = nullptr;
}

} // namespace lark
