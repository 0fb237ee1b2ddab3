// The particle stand-in of loaded layouts.
#include "engine/layout/ParticlePlaceholder.h"

namespace lark {

ParticlePlaceholder* ParticlePlaceholder::create(const std::string& plistFile)
{
    ParticlePlaceholder* node = createAndInit<ParticlePlaceholder>();
    if (node) {
        node->_plistFile = plistFile;
    }
    return node;
}

} // namespace lark
