// What the asset pack tests share: the built pack as the game sees it (its search
// paths, the layout loader with real particle systems), node lookups by the paths the
// scenes use, picture comparisons, and drawing a stage into a picture for a person to
// look at in build/pack_shots/.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Node.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"

namespace pack_test {

using namespace lark;

inline const std::string kPack = LARK_BINARY_DIR "/assets";

struct PackFixture : ::testing::Test {
    void SetUp() override
    {
        Director::getInstance()->reset();
        FileUtils& files = FileUtils::getInstance();
        files.reset();
        files.setResourceRoot(kPack);
        for (const char* path : {"common", "sound", "particle"}) {
            files.addSearchPath(path);
        }
        ParticleSystem::registerWithLayoutLoader();
        Logger::getInstance().clear();
    }
    void TearDown() override
    {
        layouts.clear();
        LayoutLoader::setParticleFactory({});
        FileUtils::getInstance().reset();
        Director::getInstance()->reset();
    }

    // The layout, loaded once per test and kept alive for it.
    Node* layout(const std::string& file)
    {
        auto found = layouts.find(file);
        if (found != layouts.end()) {
            return found->second.get();
        }
        Node* node = LayoutLoader::createNode(file);
        layouts[file] = RefPtr<Node>(node);
        return node;
    }

    std::map<std::string, RefPtr<Node>> layouts;
};

// "girl/face/hufu" or "tool/tool1/xifashui2#3": names from the root down; "#TAG"
// picks the child with that name and tag, otherwise the first of that name.
inline Node* find(Node* root, const std::string& path)
{
    Node* node = root;
    std::stringstream parts(path);
    std::string part;
    while (node != nullptr && std::getline(parts, part, '/')) {
        const std::size_t hash = part.rfind('#');
        if (hash == std::string::npos) {
            node = node->getChildByName(part);
            continue;
        }
        const std::string name = part.substr(0, hash);
        const int tag = std::atoi(part.c_str() + hash + 1);
        Node* match = nullptr;
        for (Node* child : node->getChildren()) {
            if (child->getName() == name && child->getTag() == tag) {
                match = child;
                break;
            }
        }
        node = match;
    }
    return node;
}

// A "*" part stands for any page of a bar.
inline Node* findOnSomePage(Node* root, const std::string& path)
{
    const std::size_t star = path.find("/*/");
    if (star == std::string::npos) {
        return find(root, path);
    }
    Node* pages = find(root, path.substr(0, star));
    if (pages == nullptr) {
        return nullptr;
    }
    for (Node* page : pages->getChildren()) {
        if (Node* node = find(page, path.substr(star + 3))) {
            return node;
        }
    }
    return nullptr;
}

// A node a scene looks up: its layout, and its path there ("*" for any page of a bar).
struct Lookup {
    const char* layout;
    const char* path;
};

// Every lookup finds its node, and loading the layouts logged nothing: no missing
// picture, no field the loader skipped.
template <std::size_t N>
void expectEveryLookupFound(PackFixture& pack, const Lookup (&lookups)[N])
{
    for (const Lookup& lookup : lookups) {
        Node* root = pack.layout(lookup.layout);
        ASSERT_NE(root, nullptr) << lookup.layout;
        EXPECT_NE(findOnSomePage(root, lookup.path), nullptr) << lookup.layout << ": " << lookup.path;
    }
    for (const LogLine& line : Logger::getInstance().lines()) {
        ADD_FAILURE() << line.text;
    }
}

inline void walk(Node* node, const std::function<void(Node*)>& visit)
{
    visit(node);
    for (Node* child : node->getChildren()) {
        walk(child, visit);
    }
}

inline RefPtr<Image> picture(const std::string& file)
{
    RefPtr<Image> image(new Image());
    image->release();
    const std::string full = FileUtils::getInstance().fullPathForFilename(file);
    if (full.empty() || !image->initWithImageFile(full)) {
        return RefPtr<Image>();
    }
    return image;
}

// Bit depth and colour type from a PNG file's header: 8 and 6 for 8-bit RGBA.
inline std::pair<int, int> pngFormat(const std::string& file)
{
    std::ifstream in(FileUtils::getInstance().fullPathForFilename(file), std::ios::binary);
    std::vector<unsigned char> head(26, 0);
    in.read(reinterpret_cast<char*>(head.data()), 26);
    if (!in || head[1] != 'P' || head[12] != 'I' || head[15] != 'R') {
        return {0, 0};
    }
    return {head[24], head[25]};
}

// How two pictures of one size compare, pixel by pixel, in premultiplied colour (so
// that the colour of a nearly clear pixel counts for little): `visible` pixels are
// not clear in at least one of them, `different` ones differ by more than a glance
// misses (a distance over 40 in RGBA).
struct Difference {
    int different = 0;
    int visible = 0;
};

inline Difference compare(const Image& a, const Image& b)
{
    Difference d;
    if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight()) {
        return {-1, -1};
    }
    const std::uint8_t* p = a.getData();
    const std::uint8_t* q = b.getData();
    for (std::size_t i = 0; i < a.getDataLen(); i += 4) {
        const int pa = p[i + 3];
        const int qa = q[i + 3];
        d.visible += std::max(pa, qa) > 40;
        double sum = double(pa - qa) * double(pa - qa);
        for (int c = 0; c < 3; ++c) {
            const double diff = (double(p[i + c]) * pa - double(q[i + c]) * qa) / 255.0;
            sum += diff * diff;
        }
        d.different += sum > 40.0 * 40.0;
    }
    return d;
}

// Pixels of a picture that are not (nearly) clear.
inline int opaquePixels(const Image& image)
{
    int count = 0;
    const std::uint8_t* p = image.getData();
    for (std::size_t i = 3; i < image.getDataLen(); i += 4) {
        count += p[i] > 40;
    }
    return count;
}

inline std::vector<std::string> numbered(const std::string& stem, int from, int to)
{
    std::vector<std::string> files;
    for (int n = from; n <= to; ++n) {
        files.push_back(stem + std::to_string(n) + ".png");
    }
    return files;
}

// Pictures for a person to look at, in build/pack_shots/.
inline void save(const Image& image, const std::string& name)
{
    const std::string folder = LARK_BINARY_DIR "/pack_shots";
    std::filesystem::create_directories(folder);
    image.saveToFile(folder + "/" + name + ".png");
}

// A node's box in world space.
inline Rect worldBox(Node* node)
{
    const Size size = node->getContentSize();
    const Vec2 a = node->convertToWorldSpace(Vec2(0, 0));
    const Vec2 b = node->convertToWorldSpace(Vec2(size.width, size.height));
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

// Layers stacked on one stage, drawn into a 768 x 1024 picture (or another size).
struct Shot {
    RefPtr<Node> stage;

    explicit Shot(const std::vector<Node*>& layers) : stage(Node::create())
    {
        for (Node* layer : layers) {
            stage->addChild(layer);
        }
    }
    RefPtr<Image> draw(int width = 768, int height = 1024) const
    {
        RefPtr<RenderTexture> canvas(RenderTexture::create(width, height));
        canvas->beginWithClear(Color4B(255, 255, 255, 255));
        canvas->visit(stage.get());
        canvas->end();
        RefPtr<Image> image(canvas->newImage());
        image->release();
        return image;
    }
};

// Pixels of two frames that differ visibly inside a world rectangle.
inline int changedInside(const Image& a, const Image& b, const Rect& world)
{
    int count = 0;
    const int h = a.getHeight();
    for (int y = std::max(0, int(world.getMinY())); y < std::min(h, int(world.getMaxY())); ++y) {
        for (int x = std::max(0, int(world.getMinX())); x < std::min(a.getWidth(), int(world.getMaxX())); ++x) {
            const std::uint32_t p = a.getPixel(x, h - 1 - y);
            const std::uint32_t q = b.getPixel(x, h - 1 - y);
            for (int shift = 8; shift < 32; shift += 8) {
                if (std::abs(int((p >> shift) & 0xff) - int((q >> shift) & 0xff)) > 24) {
                    ++count;
                    break;
                }
            }
        }
    }
    return count;
}

} // namespace pack_test
