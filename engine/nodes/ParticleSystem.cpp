// Particle systems: reading the property list, the emission clock, the two motion
// modes, and one textured quad per particle.
#include "engine/nodes/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "engine/base/Assert.h"
#include "engine/base/DataDecoding.h"
#include "engine/base/Log.h"
#include "engine/core/FileUtils.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

namespace lark {

namespace {

// Frame times summed in floats drift a hair off the exact sums: 30 frames of 1/60 s
// must end a 0.5 s life on the 30th frame, not the 31st.
constexpr double kTimeEpsilon = 1e-4;
// The emission rate divides by the life; a life set to 0 in code must not divide by 0.
constexpr float kShortestLife = 1e-3f;

// The sequence new systems take their seeds from.
std::uint64_t g_seedSource = 1;

std::uint64_t splitMix64(std::uint64_t& state)
{
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

float clamp01(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}

// [SECTION] reading a property list ----------------------------------------------------

// Reads the keys of one file; a key of the wrong kind keeps the default and logs.
class ConfigReader {
public:
    ConfigReader(const PlistDictionary& dictionary, const std::string& source)
        : _dictionary(dictionary), _source(source)
    {
    }

    bool has(std::string_view key) const { return _dictionary.find(key) != _dictionary.end(); }

    float number(std::string_view key, float fallback) const
    {
        double value = 0.0;
        switch (read(key, value)) {
        case Reading::Missing:
            return fallback;
        case Reading::NotANumber:
            warn(std::string(key) + " is not a usable number; it stays " + formatNumber(fallback));
            return fallback;
        case Reading::Number:
            break;
        }
        if (const std::string why = outOfRange(key, value); !why.empty()) {
            warn(why + "; it stays " + formatNumber(fallback));
            return fallback;
        }
        return static_cast<float>(value);
    }

    // A key the file cannot do without: false after one line when missing or not a
    // number. Any finite number passes; its range is the caller's.
    bool requiredNumber(std::string_view key, double& out) const
    {
        switch (read(key, out)) {
        case Reading::Missing:
            warn("no " + std::string(key) + "; no particles");
            return false;
        case Reading::NotANumber:
            warn(std::string(key) + " is not a usable number; no particles");
            return false;
        case Reading::Number:
            break;
        }
        return true;
    }

    // The same, within what any key may hold.
    bool required(std::string_view key, float& out) const
    {
        double value = 0.0;
        if (!requiredNumber(key, value)) {
            return false;
        }
        if (const std::string why = outOfRange(key, value); !why.empty()) {
            warn(why + "; no particles");
            return false;
        }
        out = static_cast<float>(value);
        return true;
    }

    std::string text(std::string_view key) const
    {
        auto it = _dictionary.find(key);
        if (it == _dictionary.end()) {
            return {};
        }
        if (it->second.kind != PlistValue::Kind::String) {
            warn(std::string(key) + " is not a string; it is left out");
            return {};
        }
        return it->second.text;
    }

    Vec2 vec2(const std::string& prefix, Vec2 fallback) const
    {
        return {number(prefix + "x", fallback.x), number(prefix + "y", fallback.y)};
    }

    ParticleSystem::Color4F color(const std::string& prefix, ParticleSystem::Color4F fallback) const
    {
        return {number(prefix + "Red", fallback.r), number(prefix + "Green", fallback.g),
                number(prefix + "Blue", fallback.b), number(prefix + "Alpha", fallback.a)};
    }

    void warn(const std::string& problem) const { log("ParticleSystem " + _source + ": " + problem); }

    // A value as the file has it: "20000", "1e+30" (no exponent below 15 digits).
    static std::string formatValue(double v)
    {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.15g", v);
        return buffer;
    }

    // A default as it is kept, in floats: "0", "0.5".
    static std::string formatNumber(float v)
    {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(v));
        return buffer;
    }

private:
    enum class Reading { Missing, NotANumber, Number };

    // Past this no emitter means anything, and floats would turn it into infinity.
    static constexpr double kLargestNumber = 1e9;

    Reading read(std::string_view key, double& out) const
    {
        auto it = _dictionary.find(key);
        if (it == _dictionary.end()) {
            return Reading::Missing;
        }
        return toNumber(it->second, out) ? Reading::Number : Reading::NotANumber;
    }

    // Why a number is past what any key may hold ("speed 5000000000 is over the limit
    // of 1000000000"), or "" when it is not.
    static std::string outOfRange(std::string_view key, double v)
    {
        if (v > kLargestNumber) {
            return std::string(key) + " " + formatValue(v) + " is over the limit of " + formatValue(kLargestNumber);
        }
        if (v < -kLargestNumber) {
            return std::string(key) + " " + formatValue(v) + " is under the limit of " + formatValue(-kLargestNumber);
        }
        return {};
    }

    // Any finite number, written as a number or (as some writers keep them) a string.
    static bool toNumber(const PlistValue& value, double& out)
    {
        double parsed = value.number;
        if (value.kind == PlistValue::Kind::String) {
            const char* begin = value.text.c_str();
            char* end = nullptr;
            parsed = std::strtod(begin, &end);
            if (end == begin || *end != '\0') {
                return false;
            }
        } else if (value.kind != PlistValue::Kind::Number) {
            return false;
        }
        if (!std::isfinite(parsed)) {
            return false;
        }
        out = parsed;
        return true;
    }

    const PlistDictionary& _dictionary;
    const std::string& _source;
};

// Fills `config` from the file; false (after one log line) when it cannot describe
// an emitter at all.
bool readConfig(const PlistDictionary& dictionary, const std::string& source, ParticleSystem::Config& config)
{
    ConfigReader r(dictionary, source);
    // Any count past the system's own limit is cut back to it, however far past.
    double total = 0.0;
    if (!r.requiredNumber("maxParticles", total) || !r.required("particleLifespan", config.life)) {
        return false;
    }
    if (!(total >= 1.0)) {
        r.warn("maxParticles must be at least 1; no particles");
        return false;
    }
    constexpr int kLimit = ParticleSystem::kMaxTotalParticles;
    config.totalParticles = static_cast<int>(std::min(total, double(kLimit)));
    if (total > double(kLimit)) {
        r.warn("maxParticles " + ConfigReader::formatValue(total) + " is over the limit of " + std::to_string(kLimit) +
               "; it is cut back to " + std::to_string(kLimit));
    }
    if (!(config.life > 0.0f)) {
        r.warn("particleLifespan must be above 0; no particles");
        return false;
    }
    config.lifeVar = r.number("particleLifespanVariance", 0.0f);

    const float duration = r.number("duration", ParticleSystem::kDurationInfinity);
    config.duration = duration < 0.0f ? ParticleSystem::kDurationInfinity : duration;

    const float mode = r.number("emitterType", 0.0f);
    if (mode == 1.0f) {
        config.emitterMode = ParticleSystem::EmitterMode::Radius;
    } else if (mode != 0.0f) {
        r.warn("emitterType is neither 0 (gravity) nor 1 (radius); gravity it is");
    }
    const float position = r.number("positionType", 0.0f);
    if (position == 1.0f || position == 2.0f) {
        config.positionType = static_cast<ParticleSystem::PositionType>(static_cast<int>(position));
    } else if (position != 0.0f) {
        r.warn("positionType is not 0, 1 or 2; free it is");
    }

    config.angle = r.number("angle", 0.0f);
    config.angleVar = r.number("angleVariance", 0.0f);
    config.sourcePositionVar = r.vec2("sourcePositionVariance", Vec2());

    config.startSize = r.number("startParticleSize", 0.0f);
    config.startSizeVar = r.number("startParticleSizeVariance", 0.0f);
    config.endSize = r.number("finishParticleSize", ParticleSystem::kSameAsStart);
    config.endSizeVar = r.number("finishParticleSizeVariance", 0.0f);
    config.startSpin = r.number("rotationStart", 0.0f);
    config.startSpinVar = r.number("rotationStartVariance", 0.0f);
    config.endSpin = r.number("rotationEnd", 0.0f);
    config.endSpinVar = r.number("rotationEndVariance", 0.0f);

    config.startColor = r.color("startColor", config.startColor);
    config.startColorVar = r.color("startColorVariance", config.startColorVar);
    config.endColor = r.color("finishColor", config.endColor);
    config.endColorVar = r.color("finishColorVariance", config.endColorVar);
    config.blendFunc.source = static_cast<int>(r.number("blendFuncSource", float(config.blendFunc.source)));
    config.blendFunc.destination =
        static_cast<int>(r.number("blendFuncDestination", float(config.blendFunc.destination)));

    config.gravity = r.vec2("gravity", Vec2());
    config.speed = r.number("speed", 0.0f);
    config.speedVar = r.number("speedVariance", 0.0f);
    config.radialAccel = r.number("radialAcceleration", 0.0f);
    config.radialAccelVar = r.number("radialAccelVariance", 0.0f);
    config.tangentialAccel = r.number("tangentialAcceleration", 0.0f);
    config.tangentialAccelVar = r.number("tangentialAccelVariance", 0.0f);

    config.startRadius = r.number("maxRadius", 0.0f);
    config.startRadiusVar = r.number("maxRadiusVariance", 0.0f);
    config.endRadius = r.number("minRadius", ParticleSystem::kSameAsStart);
    config.endRadiusVar = r.number("minRadiusVariance", 0.0f);
    config.rotatePerSecond = r.number("rotatePerSecond", 0.0f);
    config.rotatePerSecondVar = r.number("rotatePerSecondVariance", 0.0f);

    config.textureFileName = r.text("textureFileName");
    return true;
}

// The embedded picture: base64 of a gzip (or zlib) stream of a PNG, or of the PNG
// itself. Cached by its text, so that every burst of one file shares one texture.
Texture2D* textureFromImageData(const std::string& base64, const ConfigReader& r)
{
    const std::string key = "particle-image-data:" + std::to_string(std::hash<std::string>{}(base64)) + ":" +
                            std::to_string(base64.size());
    if (Texture2D* cached = TextureCache::getInstance().getTextureForKey(key)) {
        return cached;
    }
    std::vector<std::uint8_t> packed;
    if (!decodeBase64(base64, packed) || packed.empty()) {
        r.warn("textureImageData is not base64");
        return nullptr;
    }
    const bool plainPicture = (packed.size() >= 8 && packed[0] == 0x89 && packed[1] == 'P') ||
                              (packed.size() >= 3 && packed[0] == 0xFF && packed[1] == 0xD8);
    std::vector<std::uint8_t> inflated;
    if (!plainPicture) {
        std::string error;
        if (!inflateData(packed.data(), packed.size(), ParticleSystem::kMaxImageDataBytes, inflated, error)) {
            r.warn("textureImageData does not inflate: " + error);
            return nullptr;
        }
    }
    const std::vector<std::uint8_t>& picture = plainPicture ? packed : inflated;
    RefPtr<Image> image(new Image());
    image->release(); // the handle keeps the only reference
    if (!image->initWithImageData(picture.data(), picture.size())) {
        return nullptr; // the image has said why
    }
    return TextureCache::getInstance().addImage(image.get(), key);
}

} // namespace

// [SECTION] making ---------------------------------------------------------------------

ParticleSystem* ParticleSystem::create(const std::string& plistFile)
{
    auto* system = new ParticleSystem();
    if (system->initWithFile(plistFile)) {
        system->autorelease();
        return system;
    }
    delete system;
    return nullptr;
}

ParticleSystem* ParticleSystem::createWithDictionary(const PlistDictionary& dictionary, const std::string& folder,
                                                     const std::string& sourceName)
{
    auto* system = new ParticleSystem();
    if (system->initWithDictionary(dictionary, folder, sourceName)) {
        system->autorelease();
        return system;
    }
    delete system;
    return nullptr;
}

ParticleSystem* ParticleSystem::createWithConfig(const Config& config, Texture2D* texture)
{
    auto* system = new ParticleSystem();
    if (system->initWithConfig(config, texture)) {
        system->autorelease();
        return system;
    }
    delete system;
    return nullptr;
}

bool ParticleSystem::initWithFile(const std::string& plistFile)
{
    FileUtils& files = FileUtils::getInstance();
    const std::string path = files.fullPathForFilename(plistFile);
    if (path.empty()) {
        log(files.isFolderNotFile(plistFile) ? "ParticleSystem: " + plistFile + " is a folder, not a file"
                                             : "ParticleSystem: no file " + plistFile);
        return false;
    }
    const std::string text = files.getStringFromFile(path);
    PlistDictionary dictionary;
    std::string error;
    if (!parsePropertyList(text, dictionary, error)) {
        log("ParticleSystem " + plistFile + ": " + error);
        return false;
    }
    return initWithDictionary(dictionary, std::filesystem::path(path).parent_path().string(), plistFile);
}

bool ParticleSystem::initWithDictionary(const PlistDictionary& dictionary, const std::string& folder,
                                        const std::string& sourceName)
{
    Config config;
    if (!readConfig(dictionary, sourceName, config)) {
        return false;
    }
    if (!initWithConfig(config, nullptr)) {
        return false;
    }
    loadTexture(dictionary, folder, sourceName);
    return true;
}

bool ParticleSystem::initWithConfig(const Config& config, Texture2D* texture)
{
    if (!Node::init()) {
        return false;
    }
    setConfig(config);
    _texture = RefPtr<Texture2D>(texture);
    _randomState = splitMix64(g_seedSource);
    _particles.reserve(static_cast<std::size_t>(std::min(_config.totalParticles, 256)));
    resetSystem();
    return true;
}

bool ParticleSystem::loadTexture(const PlistDictionary& dictionary, const std::string& folder,
                                 const std::string& sourceName)
{
    ConfigReader r(dictionary, sourceName);
    const std::string& name = _config.textureFileName;
    bool found = false;
    bool folderInTheWay = false;
    if (!name.empty()) {
        // Next to the file first, then the search paths; a designer's absolute path
        // from another machine is tried by its last part as well.
        FileUtils& files = FileUtils::getInstance();
        const std::string leaf = std::filesystem::path(name).filename().string();
        std::vector<std::string> candidates;
        for (const std::string& tried : {name, leaf}) {
            if (!folder.empty() && !std::filesystem::path(tried).is_absolute()) {
                candidates.push_back((std::filesystem::path(folder) / tried).string());
            }
            candidates.push_back(tried);
        }
        for (const std::string& candidate : candidates) {
            if (!candidate.empty() && files.isFileExist(candidate)) {
                found = true;
                _texture = RefPtr<Texture2D>(TextureCache::getInstance().addImage(candidate));
                break; // an undecodable picture has been logged; the embedded one may still do
            }
        }
        if (!found) {
            folderInTheWay = std::any_of(candidates.begin(), candidates.end(), [&files](const std::string& candidate) {
                return !candidate.empty() && files.isFolderNotFile(candidate);
            });
        }
        if (_texture) {
            return true;
        }
    }
    const std::string data = r.text("textureImageData");
    if (!data.empty()) {
        _texture = RefPtr<Texture2D>(textureFromImageData(data, r));
        return bool(_texture);
    }
    if (!found) {
        r.warn(name.empty()      ? std::string("no texture")
               : folderInTheWay ? "texture " + name + " is a folder, not a file"
                                : "texture " + name + " not found");
    }
    return false;
}

void ParticleSystem::registerWithLayoutLoader()
{
    LayoutLoader::setParticleFactory([](const std::string& plistFile) -> Node* { return create(plistFile); });
}

void ParticleSystem::setRandomSeed(std::uint32_t seed)
{
    g_seedSource = seed;
}

// [SECTION] description ----------------------------------------------------------------

void ParticleSystem::setConfig(const Config& config)
{
    LARK_ASSERT(config.totalParticles >= 1 && config.totalParticles <= kMaxTotalParticles,
                "a particle system holds 1 to kMaxTotalParticles particles");
    LARK_ASSERT(config.life >= 0.0f, "a particle's life cannot be negative");
    _config = config;
    if (_config.duration < 0.0f) {
        _config.duration = kDurationInfinity;
    }
    setTotalParticles(_config.totalParticles);
}

void ParticleSystem::setDuration(float seconds)
{
    _config.duration = seconds < 0.0f ? kDurationInfinity : seconds;
}

void ParticleSystem::setTotalParticles(int count)
{
    LARK_ASSERT(count >= 1 && count <= kMaxTotalParticles, "a particle system holds 1 to kMaxTotalParticles particles");
    _config.totalParticles = std::clamp(count, 1, kMaxTotalParticles);
    if (_particles.size() > static_cast<std::size_t>(_config.totalParticles)) {
        _particles.resize(static_cast<std::size_t>(_config.totalParticles));
    }
}

float ParticleSystem::getEmissionRate() const
{
    return float(_config.totalParticles) / std::max(_config.life, kShortestLife);
}

// [SECTION] life cycle -----------------------------------------------------------------

void ParticleSystem::stopSystem()
{
    _active = false;
    _emitDebt = 0.0;
}

void ParticleSystem::resetSystem()
{
    _active = true;
    _elapsed = 0.0;
    _emitDebt = 0.0;
    _particles.clear();
}

void ParticleSystem::onEnter()
{
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::update(float dt)
{
    // Aging first, emitting second: a particle starts its life in the frame that
    // emits it, so a 0.5 s life shows for exactly 30 frames at 60 a second.
    advanceParticles(dt);
    if (_active) {
        emitParticles(dt);
    }
    if (isFinished() && _autoRemoveOnFinish && getParent() != nullptr) {
        // The parent may hold the last reference; the pool keeps this system alive
        // until the frame is over, whatever runs after this update.
        retain();
        autorelease();
        removeFromParentAndCleanup(true);
    }
}

float ParticleSystem::random11()
{
    // 24 random bits onto [-1, 1): exact in a float.
    return float(splitMix64(_randomState) >> 40) * (2.0f / 16777216.0f) - 1.0f;
}

void ParticleSystem::emitParticles(float dt)
{
    double emitting = dt;
    if (_config.duration >= 0.0f) {
        emitting = std::clamp(double(_config.duration) - _elapsed, 0.0, double(dt));
    }
    _elapsed += dt;
    _emitDebt += emitting * double(getEmissionRate());
    const auto due = static_cast<std::size_t>(std::floor(_emitDebt + kTimeEpsilon));
    _emitDebt = std::max(0.0, _emitDebt - double(due));
    const std::size_t room = static_cast<std::size_t>(_config.totalParticles) - _particles.size();
    if (due > room) {
        _emitDebt = 0.0; // a full system skips what it owed rather than bursting later
    }
    for (std::size_t i = 0; i < std::min(due, room); ++i) {
        addParticle();
    }
    if (_config.duration >= 0.0f && _elapsed + kTimeEpsilon >= double(_config.duration)) {
        stopSystem();
    }
}

void ParticleSystem::addParticle()
{
    const Config& c = _config;
    Particle p;
    p.timeToLive = c.life + c.lifeVar * random11();
    if (p.timeToLive <= float(kTimeEpsilon)) {
        return; // dead before it could be seen
    }
    p.position = Vec2(c.sourcePositionVar.x * random11(), c.sourcePositionVar.y * random11());
    if (c.positionType == PositionType::Free) {
        p.origin = getNodeToWorldTransform().apply(Vec2());
    } else if (c.positionType == PositionType::Relative) {
        p.origin = getNodeToParentTransform().apply(Vec2());
    }

    const auto vary = [this](const Color4F& value, const Color4F& variance) {
        return Color4F{clamp01(value.r + variance.r * random11()), clamp01(value.g + variance.g * random11()),
                       clamp01(value.b + variance.b * random11()), clamp01(value.a + variance.a * random11())};
    };
    const Color4F start = vary(c.startColor, c.startColorVar);
    const Color4F end = vary(c.endColor, c.endColorVar);
    const float life = p.timeToLive;
    p.color = start;
    p.deltaColor = {(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                    (end.a - start.a) / life};

    p.size = std::max(0.0f, c.startSize + c.startSizeVar * random11());
    if (c.endSize != kSameAsStart) {
        const float endSize = std::max(0.0f, c.endSize + c.endSizeVar * random11());
        p.deltaSize = (endSize - p.size) / life;
    }
    p.rotation = c.startSpin + c.startSpinVar * random11();
    const float endSpin = c.endSpin + c.endSpinVar * random11();
    p.deltaRotation = (endSpin - p.rotation) / life;

    const float angle = degreesToRadians(c.angle + c.angleVar * random11());
    if (c.emitterMode == EmitterMode::Gravity) {
        const float speed = c.speed + c.speedVar * random11();
        p.velocity = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p.radialAccel = c.radialAccel + c.radialAccelVar * random11();
        p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * random11();
    } else {
        p.offset = p.position;
        p.angle = angle;
        p.radius = c.startRadius + c.startRadiusVar * random11();
        if (c.endRadius != kSameAsStart) {
            const float endRadius = c.endRadius + c.endRadiusVar * random11();
            p.deltaRadius = (endRadius - p.radius) / life;
        }
        p.angularSpeed = degreesToRadians(c.rotatePerSecond + c.rotatePerSecondVar * random11());
        p.position = p.offset + Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
    }
    _particles.push_back(p);
}

void ParticleSystem::advanceParticles(float dt)
{
    const Config& c = _config;
    for (Particle& p : _particles) {
        p.timeToLive -= dt;
        if (p.timeToLive <= float(kTimeEpsilon)) {
            continue; // swept below
        }
        if (c.emitterMode == EmitterMode::Gravity) {
            const float distance = p.position.length();
            const Vec2 radial = distance > 0.0f ? p.position / distance : Vec2();
            const Vec2 tangential(-radial.y, radial.x);
            const Vec2 acceleration = radial * p.radialAccel + tangential * p.tangentialAccel + c.gravity;
            p.velocity += acceleration * dt;
            p.position += p.velocity * dt;
        } else {
            p.angle += p.angularSpeed * dt;
            p.radius += p.deltaRadius * dt;
            p.position = p.offset + Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
        }
        p.color.r = clamp01(p.color.r + p.deltaColor.r * dt);
        p.color.g = clamp01(p.color.g + p.deltaColor.g * dt);
        p.color.b = clamp01(p.color.b + p.deltaColor.b * dt);
        p.color.a = clamp01(p.color.a + p.deltaColor.a * dt);
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
    }
    _particles.erase(std::remove_if(_particles.begin(), _particles.end(),
                                    [](const Particle& p) { return p.timeToLive <= float(kTimeEpsilon); }),
                     _particles.end());
}

// [SECTION] drawing --------------------------------------------------------------------

Vec2 ParticleSystem::placeParticle(const Particle& particle, const AffineTransform& worldToNode,
                                   const AffineTransform& parentToNode) const
{
    switch (_config.positionType) {
    case PositionType::Free:
        return worldToNode.apply(particle.origin) + particle.position;
    case PositionType::Relative:
        return parentToNode.apply(particle.origin) + particle.position;
    case PositionType::Grouped:
        break;
    }
    return particle.position;
}

Vec2 ParticleSystem::getParticlePosition(std::size_t index) const
{
    LARK_ASSERT(index < _particles.size(), "particle index out of range");
    if (index >= _particles.size()) {
        return Vec2();
    }
    return placeParticle(_particles[index], getWorldToNodeTransform(), getParentToNodeTransform());
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& nodeToWorld, Color4B displayed)
{
    if (!_texture || _particles.empty() || _texture->getPixelsWide() <= 0) {
        return;
    }
    const AffineTransform worldToNode = nodeToWorld.inverse();
    const AffineTransform parentToNode = getParentToNodeTransform();
    const float aspect = float(_texture->getPixelsHigh()) / float(_texture->getPixelsWide());
    const auto channel = [](float value, std::uint8_t by) {
        return static_cast<std::uint8_t>(std::lround(clamp01(value) * float(by)));
    };
    // The file's blend factors for this system's quads only; what follows in the tree
    // is drawn as it was before.
    const BlendMode before = renderer.getBlendMode();
    renderer.setBlendMode(blendModeForFactors(_config.blendFunc.source, _config.blendFunc.destination));
    for (const Particle& p : _particles) {
        const Color4B color(channel(p.color.r, displayed.r), channel(p.color.g, displayed.g),
                            channel(p.color.b, displayed.b), channel(p.color.a, displayed.a));
        if (p.size <= 0.0f || color.a == 0) {
            continue;
        }
        const Size quad(p.size, p.size * aspect);
        const Vec2 at = placeParticle(p, worldToNode, parentToNode);
        // Centred on the particle, turned clockwise like a node.
        const float radians = degreesToRadians(p.rotation);
        const float cosR = std::cos(radians);
        const float sinR = std::sin(radians);
        AffineTransform local;
        local.a = cosR;
        local.b = -sinR;
        local.c = sinR;
        local.d = cosR;
        local.tx = at.x - (local.a * quad.width + local.c * quad.height) * 0.5f;
        local.ty = at.y - (local.b * quad.width + local.d * quad.height) * 0.5f;
        renderer.drawTexture(*_texture, nodeToWorld.concat(local), quad, color);
    }
    renderer.setBlendMode(before);
}

} // namespace lark
