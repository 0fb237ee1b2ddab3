// One answer of the app catalogue read into entries: the body taken as outside JSON
// (iterative, UTF-8 checked, size- and depth-capped), then "data"."apps" read entry by
// entry, members found by exact name, the first of a name counting. Depends on the
// engine alone, so that the fuzz target and the benchmark can run it by itself.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Image.h"

namespace game {

// One catalogue entry. Copies share the pictures.
struct APP_TYPE {
    int appId = 0;
    std::string name; // also the key of its icon download and its slot's node name
    std::string link;
    std::string image;  // "app_image": the icon's address
    std::string image2; // "ac_image2"
    std::string image1; // "ac_image1": the activity list's picture address
    lark::RefPtr<lark::Image> icon;
    lark::RefPtr<lark::Image> activityImage;
};

struct CatalogueAnswer {
    // Over a limit of outside JSON, or not UTF-8: a failed answer, with no entries.
    bool refused = false;
    std::string reason; // why, when refused
    // In the order sent, at most the number asked for. A member of another type than
    // its own counts as missing: a string as "", "app_id" (a 32-bit integer) as 0. An
    // element that is not an object is an entry with every member missing.
    std::vector<APP_TYPE> entries;
    std::size_t leftOut = 0; // elements past that number
};

// A body that is not JSON, or not of the answer's shape, gives no entry.
CatalogueAnswer readCatalogueAnswer(std::string_view body, std::size_t maxEntries);

} // namespace game
