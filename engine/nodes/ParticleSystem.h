// Particle systems: an emitter described by a ".plist" property list (gravity or
// radius mode), simulated in the node's update and drawn as one textured quad per
// particle. It owns its particles and their texture reference, not the file: a
// missing or broken file gives no system and one log line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/PropertyList.h"
#include "engine/core/Node.h"
#include "engine/render/Texture2D.h"

namespace lark {

class ParticleSystem : public Node {
public:
    // Emits until stopped.
    static constexpr float kDurationInfinity = -1.0f;
    // An end size (or end radius) of this value means "the same as at the start".
    static constexpr float kSameAsStart = -1.0f;
    // More particles than this in one system are cut back (and logged).
    static constexpr int kMaxTotalParticles = 10000;
    // Embedded texture data may inflate to at most this many bytes.
    static constexpr std::size_t kMaxImageDataBytes = 16u * 1024 * 1024;

    enum class EmitterMode { Gravity = 0, Radius = 1 };

    // Where the particles live once emitted. Free: in the world; they stay where they
    // were emitted while the emitter (or anything above it) moves. Relative: in the
    // emitter's parent; they follow the parent but not the emitter's own moves.
    // Grouped: in the emitter; they move, turn and scale with it.
    enum class PositionType { Free = 0, Relative = 1, Grouped = 2 };

    struct Color4F {
        float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
    };

    // The blend factors a file asks for (graphics-library numbers, e.g. 770 / 771 for
    // ordinary alpha, 770 / 1 for additive). Additive pairs (770 / 1, 1 / 1) add the
    // particles to what lies below; every other pair lays them over it
    // (blendModeForFactors).
    struct BlendFunc {
        int source = 770;
        int destination = 771;
    };

    // What an emitter is: every value with its variance (a particle takes
    // value + variance × a random number in [-1, 1]). Angles in degrees; an emission
    // angle of 0 points along +x and 90 straight up; spins turn clockwise.
    struct Config {
        int totalParticles = 1;
        float duration = kDurationInfinity;
        EmitterMode emitterMode = EmitterMode::Gravity;
        PositionType positionType = PositionType::Free;

        float life = 1.0f, lifeVar = 0.0f;
        float angle = 0.0f, angleVar = 0.0f;
        Vec2 sourcePositionVar;

        float startSize = 0.0f, startSizeVar = 0.0f;
        float endSize = kSameAsStart, endSizeVar = 0.0f;
        float startSpin = 0.0f, startSpinVar = 0.0f;
        float endSpin = 0.0f, endSpinVar = 0.0f;
        Color4F startColor{1.0f, 1.0f, 1.0f, 1.0f}, startColorVar;
        Color4F endColor{1.0f, 1.0f, 1.0f, 1.0f}, endColorVar;
        BlendFunc blendFunc;

        // Gravity mode: particles fly off at `speed` along the emission angle and are
        // pulled by gravity, towards (negative) or away from (positive) the emission
        // point, and sideways (positive turns anticlockwise).
        Vec2 gravity;
        float speed = 0.0f, speedVar = 0.0f;
        float radialAccel = 0.0f, radialAccelVar = 0.0f;
        float tangentialAccel = 0.0f, tangentialAccelVar = 0.0f;

        // Radius mode: particles start `startRadius` from the emission point at the
        // emission angle, circle it at `rotatePerSecond` degrees a second
        // (anticlockwise when positive) and end their life at `endRadius`.
        float startRadius = 0.0f, startRadiusVar = 0.0f;
        float endRadius = kSameAsStart, endRadiusVar = 0.0f;
        float rotatePerSecond = 0.0f, rotatePerSecondVar = 0.0f;

        std::string textureFileName;
    };

    struct Particle {
        Vec2 position; // from the emission point, in the system's own units
        Vec2 origin;   // the emission point: in world space (free) or the parent's (relative)
        Color4F color, deltaColor;
        float size = 0.0f, deltaSize = 0.0f;
        float rotation = 0.0f, deltaRotation = 0.0f;
        float timeToLive = 0.0f;
        // Gravity mode.
        Vec2 velocity;
        float radialAccel = 0.0f, tangentialAccel = 0.0f;
        // Radius mode (angles in radians).
        Vec2 offset;
        float angle = 0.0f, angularSpeed = 0.0f, radius = 0.0f, deltaRadius = 0.0f;
    };

    // From a ".plist" file through the search paths; its texture is looked up next to
    // it first. Null and one log line when the file is missing or broken.
    static ParticleSystem* create(const std::string& plistFile);
    // From a parsed file: `folder` is where a texture name is tried first ("" for the
    // search paths only), `sourceName` names the file in log lines.
    static ParticleSystem* createWithDictionary(const PlistDictionary& dictionary, const std::string& folder,
                                                const std::string& sourceName);
    // Made in code; a null texture draws nothing.
    static ParticleSystem* createWithConfig(const Config& config, Texture2D* texture);

    bool initWithFile(const std::string& plistFile);
    bool initWithDictionary(const PlistDictionary& dictionary, const std::string& folder,
                            const std::string& sourceName);
    bool initWithConfig(const Config& config, Texture2D* texture);
    const char* getTypeName() const override { return "ParticleSystem"; }

    // The layout loader builds its "Particle" nodes with create() from now on.
    static void registerWithLayoutLoader();

    // Systems made afterwards draw their random numbers from a sequence this seed
    // starts: the same seed and the same calls give the same particles.
    static void setRandomSeed(std::uint32_t seed);

    // ---- life cycle ---------------------------------------------------------------
    // Stops emitting; living particles live out their lives.
    void stopSystem();
    // Starts over: no particles, emitting for the whole duration again.
    void resetSystem();
    // Still emitting.
    bool isActive() const { return _active; }
    // Done emitting and every particle has died. A finished system with auto-remove
    // takes itself off its parent (with clean-up) in its next update.
    bool isFinished() const { return !_active && _particles.empty(); }
    void setAutoRemoveOnFinish(bool autoRemove) { _autoRemoveOnFinish = autoRemove; }
    bool isAutoRemoveOnFinish() const { return _autoRemoveOnFinish; }

    // ---- description ----------------------------------------------------------------
    const Config& getConfig() const { return _config; }
    // Replaces the description; living particles keep what they were given, and the
    // surplus over a smaller total dies at once. Bad values are programmer errors.
    void setConfig(const Config& config);
    float getDuration() const { return _config.duration; }
    void setDuration(float seconds);
    int getTotalParticles() const { return _config.totalParticles; }
    void setTotalParticles(int count);
    PositionType getPositionType() const { return _config.positionType; }
    void setPositionType(PositionType type) { _config.positionType = type; }
    // Particles emitted per second: the total over the life.
    float getEmissionRate() const;

    Texture2D* getTexture() const { return _texture.get(); }
    void setTexture(Texture2D* texture) { _texture = RefPtr<Texture2D>(texture); }

    // ---- particles ----------------------------------------------------------------
    std::size_t getParticleCount() const { return _particles.size(); }
    const std::vector<Particle>& getParticles() const { return _particles; }
    // Where particle `index` shows, in this node's space (free and relative particles
    // fold in how far the emitter has moved since they were emitted).
    Vec2 getParticlePosition(std::size_t index) const;

    // ---- node ---------------------------------------------------------------------
    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, Color4B displayed) override;

private:
    float random11();
    void advanceParticles(float dt);
    void emitParticles(float dt);
    void addParticle();
    Vec2 placeParticle(const Particle& particle, const AffineTransform& worldToNode,
                       const AffineTransform& parentToNode) const;
    bool loadTexture(const PlistDictionary& dictionary, const std::string& folder, const std::string& sourceName);

    Config _config;
    RefPtr<Texture2D> _texture;
    std::vector<Particle> _particles;
    std::uint64_t _randomState = 0;
    double _elapsed = 0.0;
    double _emitDebt = 0.0; // particles owed by the emission rate, not yet emitted
    bool _active = true;
    bool _autoRemoveOnFinish = false;
};

} // namespace lark
