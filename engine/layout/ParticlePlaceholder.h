// Stands in a loaded layout for a particle emitter while no particle system is
// registered with the layout loader: an empty node that remembers its ".plist" file
// so that a later step (or a test) can tell what was meant to burst there.
#pragma once

#include <string>

#include "engine/core/Node.h"

namespace lark {

class ParticlePlaceholder : public Node {
public:
    static ParticlePlaceholder* create(const std::string& plistFile);

    const char* getTypeName() const override { return "ParticlePlaceholder"; }
    const std::string& getPlistFile() const { return _plistFile; }

private:
    std::string _plistFile;
};

} // namespace lark
