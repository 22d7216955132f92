#pragma once
// The page of a promoted app. On the phone this is an in-app web view with a toolbar; there is no
// web view here, so the page is handed to the desktop's browser through the URL opener instead,
// and the view itself shows nothing (it never needs to be put on screen). What the web view
// decided per request stays: a link to the platform store's host is recognised and its item id
// read (the store's product sheet does not exist here either, so the link is then opened as it
// is), every other page "loads" in the browser. Only http and https addresses are ever opened.
// Main thread.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/ui/OverlayView.h"

namespace host {
class UrlOpener;
}

namespace app::promo {

class AdWebViewController : public ui::OverlayView {
public:
    // storeLinkHost: the text that marks a store link ("itunes.apple.com").
    AdWebViewController(std::shared_ptr<host::UrlOpener> opener, std::string storeLinkHost);

    bool initWithFrame(const ui::OverlayRect& frame);

    // The request to show: an address.
    const std::string& therequest() const { return m_request; }
    void setTherequest(std::string request) { m_request = std::move(request); }

    // Loads the request: in the browser.
    void displaySite();
    // The toolbar's actions. Without a web view there is no history: back and forward do nothing.
    void goBack();
    void pageBack() {}
    void pageNext() {}
    void refresh() {}
    void changeSize(const ui::OverlayRect& frame) { setFrame(frame); }
    bool shouldAutorotateToInterfaceOrientation(int) const { return true; }

    // Whether a load of url may go ahead; a store link is taken over (opened as a store page)
    // and refused.
    bool shouldStartLoadWithRequest(const std::string& url);
    // Opens the store page of an item: the product sheet is unavailable, so the URL is opened.
    void presentAppStoreForID(long long itemId, const std::string& url);

    // The item id of a store link: the part before the first '&', then the piece after its first
    // '=', percent-unescaped and read as a decimal integer. Nothing when there is no '=', no
    // digit, or the number does not fit. Bounded: at most the first kMaxUrlLength bytes are read.
    static std::optional<long long> storeItemId(std::string_view url);

private:
    std::shared_ptr<host::UrlOpener> m_opener;
    std::string m_storeLinkHost;
    std::string m_request;
};

} // namespace app::promo
