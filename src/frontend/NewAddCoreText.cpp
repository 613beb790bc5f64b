/*
 * Spawns short-lived reward pop-ups under the spawner's own transform and removes them when their
 * clip ends. AddText and Add first make room in their list, then instantiate a copy, fill in its
 * text or picture and append its handle. HideOnAnimationEnd works from the pop-up's side: it
 * reaches the spawner through its parent and takes itself off the list before destroying its
 * object.
 */
#include "frontend/NewAddCoreText.h"

#include "platform/scene.h"
#include "platform/ui.h"

namespace rf {

namespace {
// Drops copies that are gone, then the oldest while three or more are alive.
void makeRoom(std::vector<Handle<GameObject>>& list) {
    std::erase_if(list, [](const Handle<GameObject>& h) { return !h; });
    // Stops at two because the caller is about to add one: with three alive, the front one goes
    // and the new copy makes three again.
    while (list.size() > 2) {
        if (GameObject* oldest = list.front().get()) {
            oldest->setActive(false);
            oldest->scene().destroy(oldest);
        }
        list.erase(list.begin());
    }
}
}  // namespace

void NewAddCoreText::AddText(int nScore) {
    makeRoom(_ListAddScore);
    GameObject* copy = gameObject()->scene().instantiate(m_template, &transform());
    if (!copy) return;
    if (Text* t = copy->getComponentInChildren<Text>(true)) t->text = "+" + std::to_string(nScore);
    _ListAddScore.emplace_back(copy);
}

int NewAddNanGuaReward::spriteIndex(const std::string& name) {
    if (name == "boost") return 0;
    if (name == "flash") return 1;
    if (name == "spirit") return 2;
    if (name == "revivemoney") return 3;
    if (name == "frank") return 4;
    if (name == "vampire") return 6;
    // Any other name falls back to entry 5, so "vampire" has to be matched as 6 above.
    return 5;
}

void NewAddNanGuaReward::Add(const std::string& spriteName) {
    makeRoom(_List);
    GameObject* copy = gameObject()->scene().instantiate(m_template, &transform());
    if (!copy) return;
    const size_t i = static_cast<size_t>(spriteIndex(spriteName));
    if (Image* image = copy->getComponentInChildren<Image>(true)) {
        // An index past the end of the list leaves the template's own picture.
        if (i < m_SpriteList.size()) image->sprite = m_SpriteList[i];
    }
    _List.emplace_back(copy);
}

void HideOnAnimationEnd::update() {
    Animation* a = anim.get();
    if (!a) return;
    const float t = a->normalizedTime(strName);
    // Time 0 occurs both before the clip starts and after it resets, and isPlay tells them apart:
    // for 0, 0.4, 0 only the last reading removes the pop-up.
    if (t != 0) isPlay = true;
    if (t >= 1 || (isPlay && t == 0)) {
        if (Transform* p = transform().parent()) {
            GameObject* self = gameObject();
            if (auto* texts = p->gameObject()->getComponent<NewAddCoreText>()) {
                std::erase_if(texts->_ListAddScore,
                              [&](const Handle<GameObject>& h) { return h.get() == self; });
            }
            if (auto* pics = p->gameObject()->getComponent<NewAddNanGuaReward>()) {
                std::erase_if(pics->_List,
                              [&](const Handle<GameObject>& h) { return h.get() == self; });
            }
        }
        gameObject()->setActive(false);
        gameObject()->scene().destroy(gameObject());
    }
}

void PlayAnimationOnstart::start() {
    if (Animation* a = m_anim.get()) a->play(m_name);
}

void ActiveSelf::OnClick() {
    gameObject()->setActive(true);
}

}  // namespace rf
