// The client of the publisher's app catalogue: four lists fetched over HTTP and kept
// for the run, with their icon pictures. Only the request operations exist so far.
#pragma once

namespace game {

class AppManager {
public:
    static AppManager* getInstance();
    static void destroyInstance();

    void addTuiChuAppHttp();
    void addXinAppHttp();
    void addHuoBaoAppHttp();
    void addChaPinAppHttp();

private:
    AppManager() = default;
};

} // namespace game
