// The single in-memory store of everything that outlives one view: the choices of
// each play scene as item numbers, the face snapshot, the persisted progress values
// and the run-time flags of the advertising and publisher machinery. Copying the
// persisted part to the settings store is VexoLocalManager's job.
#pragma once

#include <cstdint>

#include "engine/base/Ref.h"
#include "engine/core/Node.h"
#include "engine/render/RenderTexture.h"

namespace game {

class VexoData {
public:
    static VexoData* getInstance();
    // Forgets the store (a new run of the player, tests); the next getInstance starts
    // from the defaults.
    static void destroyInstance();

    // One pair per field, in declaration order. Choices are item numbers; 0 means
    // nothing chosen for an optional item. Bool setters keep only the lowest bit of
    // their argument (any odd number is true).
    bool getBannerSuccess() const { return _bannerSuccess; }
    void setBannerSuccess(int value) { _bannerSuccess = (value & 1) != 0; }
    bool getISAPPQUEST() const { return _isAppQuest; }
    void setISAPPQUEST(int value) { _isAppQuest = (value & 1) != 0; }
    bool getBannerClose() const { return _bannerClose; }
    void setBannerClose(int value) { _bannerClose = (value & 1) != 0; }
    bool getFirstHome() const { return _firstHome; }
    void setFirstHome(int value) { _firstHome = (value & 1) != 0; }
    std::int32_t getCoinNum() const { return _coinNum; }
    void setCoinNum(std::int32_t value) { _coinNum = value; }
    float getMapRoleX() const { return _mapRoleX; }
    void setMapRoleX(float value) { _mapRoleX = value; }
    float getMapRoleY() const { return _mapRoleY; }
    void setMapRoleY(float value) { _mapRoleY = value; }
    std::int32_t getMap() const { return _map; }
    void setMap(std::int32_t value) { _map = value; }
    lark::RenderTexture* getSaveFace() const { return _saveFace.get(); }
    // Retained while stored; the previous picture is let go.
    void setSaveFace(lark::RenderTexture* value) { _saveFace = lark::RefPtr<lark::RenderTexture>(value); }
    std::int32_t getBoyType() const { return _boyType; }
    void setBoyType(std::int32_t value) { _boyType = value; }
    std::int32_t getMeiMao1() const { return _meiMao1; }
    void setMeiMao1(std::int32_t value) { _meiMao1 = value; }
    std::int32_t getJieMao1() const { return _jieMao1; }
    void setJieMao1(std::int32_t value) { _jieMao1 = value; }
    std::int32_t getYanYing() const { return _yanYing; }
    void setYanYing(std::int32_t value) { _yanYing = value; }
    std::int32_t getYanXian() const { return _yanXian; }
    void setYanXian(std::int32_t value) { _yanXian = value; }
    std::int32_t getTongKong() const { return _tongKong; }
    void setTongKong(std::int32_t value) { _tongKong = value; }
    std::int32_t getSaiHong() const { return _saiHong; }
    void setSaiHong(std::int32_t value) { _saiHong = value; }
    std::int32_t getKouHong() const { return _kouHong; }
    void setKouHong(std::int32_t value) { _kouHong = value; }
    std::int32_t getTouFa() const { return _touFa; }
    void setTouFa(std::int32_t value) { _touFa = value; }
    std::int32_t getTouShi() const { return _touShi; }
    void setTouShi(std::int32_t value) { _touShi = value; }
    std::int32_t getYiFu() const { return _yiFu; }
    void setYiFu(std::int32_t value) { _yiFu = value; }
    std::int32_t getShoe() const { return _shoe; }
    void setShoe(std::int32_t value) { _shoe = value; }
    std::int32_t getTouSha() const { return _touSha; }
    void setTouSha(std::int32_t value) { _touSha = value; }
    std::int32_t getXiangLian() const { return _xiangLian; }
    void setXiangLian(std::int32_t value) { _xiangLian = value; }
    std::int32_t getErHuan() const { return _erHuan; }
    void setErHuan(std::int32_t value) { _erHuan = value; }
    std::int32_t getShouChi() const { return _shouChi; }
    void setShouChi(std::int32_t value) { _shouChi = value; }
    std::int32_t getShangYi() const { return _shangYi; }
    void setShangYi(std::int32_t value) { _shangYi = value; }
    std::int32_t getXiaYi() const { return _xiaYi; }
    void setXiaYi(std::int32_t value) { _xiaYi = value; }
    std::int32_t getDanGao() const { return _danGao; }
    void setDanGao(std::int32_t value) { _danGao = value; }
    std::int32_t getNaiYou() const { return _naiYou; }
    void setNaiYou(std::int32_t value) { _naiYou = value; }
    std::int32_t getDanGaoZhuangShi() const { return _danGaoZhuangShi; }
    void setDanGaoZhuangShi(std::int32_t value) { _danGaoZhuangShi = value; }
    std::int32_t getHua() const { return _hua; }
    void setHua(std::int32_t value) { _hua = value; }
    bool getBannerVisible() const { return _bannerVisible; }
    void setBannerVisible(int value) { _bannerVisible = (value & 1) != 0; }
    std::int32_t getRewardVideoStepNum() const { return _rewardVideoStepNum; }
    void setRewardVideoStepNum(std::int32_t value) { _rewardVideoStepNum = value; }
    // Null again once the target is freed (a scene switch took it away): its pending
    // unlock goes with it and the lock stays closed.
    lark::Node* getOpenLock() const { return _openLock.get(); }
    void setOpenLock(lark::Node* value) { _openLock = lark::WeakPtr<lark::Node>(value); }
    bool getRewardVideoSuccess() const { return _rewardVideoSuccess; }
    void setRewardVideoSuccess(int value) { _rewardVideoSuccess = (value & 1) != 0; }

private:
    VexoData() = default;

    bool _bannerSuccess = false;
    bool _isAppQuest = false;
    bool _bannerClose = false;
    bool _firstHome = false;
    std::int32_t _coinNum = 0;
    float _mapRoleX = 0.0f;
    float _mapRoleY = 0.0f;
    std::int32_t _map = 1;
    lark::RefPtr<lark::RenderTexture> _saveFace;
    std::int32_t _boyType = 1;
    std::int32_t _meiMao1 = 1;
    std::int32_t _jieMao1 = 1;
    std::int32_t _yanYing = 1;
    std::int32_t _yanXian = 1;
    std::int32_t _tongKong = 1;
    std::int32_t _saiHong = 1;
    std::int32_t _kouHong = 1;
    std::int32_t _touFa = 2;
    std::int32_t _touShi = 0;
    std::int32_t _yiFu = 1;
    std::int32_t _shoe = 1;
    std::int32_t _touSha = 0;
    std::int32_t _xiangLian = 0;
    std::int32_t _erHuan = 0;
    std::int32_t _shouChi = 0;
    std::int32_t _shangYi = 0;
    std::int32_t _xiaYi = 0;
    std::int32_t _danGao = 1;
    std::int32_t _naiYou = 0;
    std::int32_t _danGaoZhuangShi = 0;
    std::int32_t _hua = 0;
    bool _bannerVisible = false;
    std::int32_t _rewardVideoStepNum = 0;
    lark::WeakPtr<lark::Node> _openLock;
    bool _rewardVideoSuccess = false;
};

} // namespace game
