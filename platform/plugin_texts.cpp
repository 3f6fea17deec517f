// The stand-in's texts for parents. Plain and short: they are read by a
// parent holding a toddler. Depends on nothing.
#include "platform/plugin_texts.h"

#include <array>

namespace plugin {

namespace {

// Holds the English and Chinese wording of the consent screen and of three information pages as
// constants, and hands it out by reference. Both lookups choose the language from a flag passed by
// the caller; the page lookup then indexes by number, so the two page arrays must keep the same
// order. The texts are const and live until the program ends, so a caller may keep the reference.
const ConsentTexts kConsentEn{
    "Hello, grown-ups!",
    "Playroom is made for small children. Before your child plays, please take a "
    "moment to see how we look after privacy.\n\n"
    "Playroom has no accounts, no chat and no sign-in, and collects no personal "
    "information about your child or you. Game settings stay on this device.",
    "Agree and play",
    "Decline",
    "If you decline, Playroom closes. You can change your mind next time.",
    "Privacy policy",
    "Terms of use",
};

// The values fill the struct by position and all are strings, so swapping two of them, such as
// accept and decline, would still compile and show the wrong label.
const ConsentTexts kConsentZh{
    "家长您好！",
    "游戏室是为小朋友设计的游戏。在孩子开始玩之前，请您花一点时间了解我们如何保护隐私。\n\n"
    "游戏室没有账号、没有聊天、也不需要登录，不会收集孩子或您的任何个人信息。"
    "游戏设置只保存在这台设备上。",
    "同意并开始",
    "不同意",
    "如果不同意，游戏室将会关闭。下次打开时您还可以重新选择。",
    "隐私政策",
    "用户协议",
};

// A page's place here is the number callers ask for. Adjacent literals join without a gap, hence
// the space before a closing quote where a sentence runs on.
const std::array<PageTexts, 3> kPagesEn{{
    {"About Playroom",
     "Sixty little games for little hands: tap, drag, scribble and listen.\n\n"
     "Made with care for toddlers and the grown-ups who play with them.\n\n"
     "Version 1.0",
     "Close"},
    {"Privacy policy",
     "We built Playroom so that a child can play safely.\n\n"
     "- No accounts, no sign-in and no chat.\n"
     "- We do not collect names, photos, contacts, location or any other personal "
     "information about your child or you.\n"
     "- Game settings, such as the order of the menu, are kept only on this device.\n"
     "- To show our other apps, Playroom fetches a list of them from our website; "
     "nothing about your child is sent.",
     "Close"},
    {"Terms of use",
     "Playroom is free for your family to play.\n\n"
     "Please stay close while your child plays, and take breaks from the screen "
     "together.\n\n"
     "The games, pictures and sounds belong to their makers and come with their "
     "licences, listed in the credits of the app. Please do not sell or change the "
     "app.\n\n"
     "We do our best to keep Playroom safe and working well.",
     "Close"},
}};

const std::array<PageTexts, 3> kPagesZh{{
    {"关于游戏室",
     "六十个给小小手玩的小游戏：点一点、拖一拖、画一画、听一听。\n\n"
     "用心为幼儿和陪他们一起玩的大人制作。\n\n"
     "版本 1.0",
     "关闭"},
    {"隐私政策",
     "我们希望孩子能安心地玩游戏室。\n\n"
     "- 没有账号、不需要登录，也没有聊天。\n"
     "- 我们不收集孩子或您的姓名、照片、通讯录、位置或任何其他个人信息。\n"
     "- 游戏设置（例如菜单的顺序）只保存在这台设备上。\n"
     "- 为了展示我们的其他应用，游戏室会从我们的网站获取应用列表，不会发送任何关于孩子的信息。",
     "关闭"},
    {"用户协议",
     "游戏室供您的家庭免费使用。\n\n"
     "孩子玩的时候请您陪在身边，并一起适当休息眼睛。\n\n"
     "游戏、图片和声音归其作者所有，并按各自的许可发布，详见应用中的致谢名单。请不要出售或修改本应"
     "用。\n\n"
     "我们会尽力让游戏室安全、好用。",
     "关闭"},
}};

}  // namespace

const ConsentTexts& consentTexts(bool chinese) {
  return chinese ? kConsentZh : kConsentEn;
}

const PageTexts& pageTexts(int page, bool chinese) {
  const auto& pages = chinese ? kPagesZh : kPagesEn;
  // A number outside 0 to 2 gives the first page: -1 and 3 both become index 0, so the array is
  // not read out of bounds. A fourth page needs this 3 raised together with both array sizes.
  return pages[page >= 0 && page < 3 ? page : 0];
}

}  // namespace plugin
