/*
 * Routes an address either to the browser or, when it contains m_storeLinkHost, to the store path,
 * and reads a store link's item id. displaySite passes m_request through
 * shouldStartLoadWithRequest and opens it through the URL opener only when that allows it;
 * presentAppStoreForID logs the id and opens the link through the same opener. storeItemId is a
 * static parser with no state, bounded to kMaxUrlLength bytes.
 */
#include "app/promo/AdWebViewController.h"

#include <climits>

#include "host/net/UrlLoader.h"
#include "host/services/UrlOpener.h"
#include "host/system/Log.h"

namespace app::promo {

namespace {

// Value of one hexadecimal digit in either case, or -1 for any other character.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

AdWebViewController::AdWebViewController(std::shared_ptr<host::UrlOpener> opener, std::string storeLinkHost)
    : m_opener(std::move(opener)), m_storeLinkHost(std::move(storeLinkHost))
{
}

bool AdWebViewController::initWithFrame(const ui::OverlayRect& frame)
{
    setFrame(frame);
    return true;
}

void AdWebViewController::displaySite()
{
    // A store link is opened by the store path inside this check, and the plain open is skipped.
    if (!shouldStartLoadWithRequest(m_request))
        return;
    if (!m_opener || !m_opener->openUrl(m_request))
        host::platformLog("[AdWebViewController] cannot open the page");
}

void AdWebViewController::goBack()
{
    // There is no page history, so back closes the view.
    removeFromSuperview();
}

bool AdWebViewController::shouldStartLoadWithRequest(const std::string& url)
{
    // An empty marker makes nothing a store link; otherwise the marker may appear anywhere in the
    // address.
    if (m_storeLinkHost.empty() || url.find(m_storeLinkHost) == std::string::npos)
        return true;
    std::optional<long long> itemId = storeItemId(url);
    if (!itemId)
        host::platformLog("[AdWebViewController] store link without an item id");
    // A link with no readable id is still opened, with 0 as its logged id.
    presentAppStoreForID(itemId.value_or(0), url);
    return false;
}

void AdWebViewController::presentAppStoreForID(long long itemId, const std::string& url)
{
    host::platformLog("[AdWebViewController] no store sheet here for item %lld: opening the link", itemId);
    if (!m_opener || !m_opener->openUrl(url))
        host::platformLog("[AdWebViewController] cannot open the store link");
}

std::optional<long long> AdWebViewController::storeItemId(std::string_view url)
{
    url = url.substr(0, host::kMaxUrlLength);
    std::string_view first = url.substr(0, url.find('&'));
    size_t equals = first.find('=');
    if (equals == std::string_view::npos)
        return std::nullopt;
    std::string_view piece = first.substr(equals + 1);
    std::string text;
    for (size_t i = 0; i < piece.size(); i++) {
        // A '%' that is not followed by two hex digits is kept as a literal character.
        if (piece[i] == '%' && i + 2 < piece.size() && hexDigit(piece[i + 1]) >= 0 && hexDigit(piece[i + 2]) >= 0) {
            char decoded = static_cast<char>(hexDigit(piece[i + 1]) * 16 + hexDigit(piece[i + 2]));
            // ASCII only: an escaped byte beyond it ends the number like any other non-digit.
            text += (decoded & 0x80) ? '\x7f' : decoded;
            i += 2;
        } else {
            text += piece[i];
        }
    }
    // Leading spaces and tabs, escaped ones included, are skipped: "%2042" decodes to " 42" and
    // reads as 42.
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        i++;
    if (i >= text.size() || text[i] < '0' || text[i] > '9')
        return std::nullopt;
    long long value = 0;
    // Reading stops at the first non-digit, so "12abc" gives 12.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; i++) {
        // Overflow is caught before it happens: value times 10 plus the digit must not exceed
        // LLONG_MAX.
        if (value > (LLONG_MAX - (text[i] - '0')) / 10)
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

} // namespace app::promo
