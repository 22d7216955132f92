#include "engine/render/GEBMFontLayout.h"

#include <algorithm>

#include "engine/render/GEBMFontConfiguration.h"
#include "engine/render/GEUnicode.h"

namespace ge {

namespace {

constexpr char16_t kLineBreak = u'\n';
// The glyph before the first has this id, so that no kerning pair matches it by accident of a 0.
constexpr unsigned int kNoPreviousCharacter = 0xFFFF;

const GEBMFontGlyphBox* boxAt(const std::vector<GEBMFontGlyphBox>& boxes, size_t index)
{
    return index < boxes.size() && boxes[index].present ? &boxes[index] : nullptr;
}

void append(std::vector<char16_t>& to, const std::vector<char16_t>& from)
{
    to.insert(to.end(), from.begin(), from.end());
}

} // namespace

int geBMFontKerningAmount(const GEBMFontConfiguration* configuration, unsigned int first, unsigned int second)
{
    return configuration ? configuration->kerningAmountForKey(geBMFontKerningKey(first, second)) : 0;
}

void geBMFontPlaceGlyphs(const GEBMFontConfiguration* configuration, const std::u16string& text,
                         const GEPoint& imageOffset, float contentScaleFactor, GEBMFontPlacement& out)
{
    out.glyphs.clear();
    out.placed = false;
    if (text.empty())
        return;

    const float commonHeight = configuration ? static_cast<float>(configuration->getCommonHeight()) : 0.0f;
    // A line break as the very last unit does not open a line of its own.
    size_t lines = 1 + static_cast<size_t>(std::count(text.begin(), text.end() - 1, kLineBreak));
    const float totalHeight = commonHeight * static_cast<float>(lines);
    float penX = 0.0f;
    float penY = totalHeight - commonHeight;
    unsigned int previous = kNoPreviousCharacter;
    float longestLine = 0.0f;
    const _BMFontDef* lastPlaced = nullptr;

    for (size_t i = 0; i < text.size(); i++) {
        char16_t c = text[i];
        if (c == kLineBreak) {
            // previous stays: kerning reaches across the break.
            penX = 0.0f;
            penY -= commonHeight;
            continue;
        }
        const _BMFontDef* definition = configuration ? configuration->fontDefForCharacter(c) : nullptr;
        if (!definition)
            continue;

        const float kerning = static_cast<float>(geBMFontKerningAmount(configuration, previous, c));
        const GERect& pixels = definition->rect;

        GEBMFontGlyphPlacement glyph;
        glyph.index = static_cast<unsigned int>(i);
        glyph.rect = GERect(pixels.origin.x / contentScaleFactor + imageOffset.x,
                            pixels.origin.y / contentScaleFactor + imageOffset.y,
                            pixels.size.width / contentScaleFactor, pixels.size.height / contentScaleFactor);
        glyph.position = GEPoint(
            (penX + static_cast<float>(definition->xOffset) + pixels.size.width / 2.0f + kerning) / contentScaleFactor,
            (penY + commonHeight - static_cast<float>(definition->yOffset) - pixels.size.height / 2.0f) /
                contentScaleFactor);
        out.glyphs.push_back(glyph);

        penX += static_cast<float>(definition->xAdvance) + kerning;
        longestLine = std::max(longestLine, penX);
        previous = c;
        lastPlaced = definition;
    }

    float width = longestLine;
    // A last glyph that reaches past its advance widens the label to its right edge.
    if (lastPlaced && static_cast<float>(lastPlaced->xAdvance) < lastPlaced->rect.size.width)
        width += lastPlaced->rect.size.width - static_cast<float>(lastPlaced->xAdvance);
    out.contentSize = GESize(width / contentScaleFactor, totalHeight / contentScaleFactor);
    out.placed = true;
}

void geBMFontWrapText(const std::u16string& text, const std::vector<GEBMFontGlyphBox>& boxes, float scaleX,
                      float width, bool lineBreakWithoutSpace, std::u16string& out, GEBMFontWrapScratch* scratch)
{
    GEBMFontWrapScratch local;
    std::vector<char16_t>& lineText = scratch ? scratch->lineText : local.lineText;
    std::vector<char16_t>& word = scratch ? scratch->word : local.word;
    lineText.clear();
    word.clear();
    lineText.reserve(text.size() + 8);

    // Starts of the current word and line in label space; -1 while unset.
    bool wordStarted = false;
    bool lineStarted = false;
    float startOfWord = -1.0f;
    float startOfLine = -1.0f;
    auto leftEdge = [scaleX](const GEBMFontGlyphBox& box) {
        return box.x * scaleX - box.width * scaleX * box.anchorX;
    };
    auto rightEdge = [scaleX](const GEBMFontGlyphBox& box) {
        return box.x * scaleX + box.width * scaleX * box.anchorX;
    };
    auto moveWordToLine = [&]() {
        append(lineText, word);
        word.clear();
    };
    auto endLine = [&]() {
        ge_utf8_trim_ws(&word);
        word.push_back(kLineBreak);
        moveWordToLine();
        wordStarted = lineStarted = false;
        startOfWord = startOfLine = -1.0f;
    };

    size_t i = 0;
    const size_t length = text.size();
    while (i < length) {
        char16_t c = text[i];
        const GEBMFontGlyphBox* box = boxAt(boxes, i);
        if (box) {
            if (!wordStarted) {
                startOfWord = leftEdge(*box);
                wordStarted = true;
            }
            if (!lineStarted) {
                startOfLine = startOfWord;
                lineStarted = true;
            }
        }

        if (c == kLineBreak) {
            endLine();
            i++;
            if (i >= length)
                break;
            // The unit after the break is examined by the rules below with both starts unset:
            // the first glyph of a line does not set the line's start, the next one does.
            c = text[i];
            box = boxAt(boxes, i);
        }

        if (isspace_unicode(c)) {
            word.push_back(c);
            moveWordToLine();
            i++;
            wordStarted = false;
            startOfWord = -1.0f;
            continue;
        }

        if (box && rightEdge(*box) - startOfLine > width) {
            if (!lineBreakWithoutSpace) {
                // The whole word goes to the next line.
                word.push_back(c);
                if (ge_utf8_find_last_not_char(lineText, u' ') == -1)
                    lineText.clear();
                else
                    ge_utf8_trim_ws(&lineText);
                if (!lineText.empty())
                    lineText.push_back(kLineBreak);
                i++;
                lineStarted = false;
                startOfLine = -1.0f;
                continue;
            }
            // Cut the word before c, and look at c again on the new line. A glyph that nothing
            // precedes on its line stays there however wide it is: cutting before it would only
            // make empty lines, for ever.
            bool lineIsEmpty = word.empty() && (lineText.empty() || lineText.back() == kLineBreak);
            if (!lineIsEmpty) {
                endLine();
                continue;
            }
        }

        word.push_back(c);
        i++;
    }
    moveWordToLine();
    out.assign(lineText.data(), lineText.size());
}

void geBMFontLineShifts(const std::u16string& text, const std::vector<GEBMFontGlyphBox>& boxes,
                        GETextAlignment alignment, float labelWidth, std::vector<float>& shifts)
{
    shifts.assign(text.size(), 0.0f);
    if (alignment != kGETextAlignmentCenter && alignment != kGETextAlignmentRight)
        return;

    size_t lineBegin = 0;
    for (size_t end = 0; end <= text.size(); end++) {
        if (end < text.size() && text[end] != kLineBreak)
            continue;
        // The line [lineBegin, end): its width is the right edge of its last glyph. Characters
        // without a glyph at its end are passed over, so they neither hide the line from the
        // alignment nor put the later lines out of step.
        const GEBMFontGlyphBox* last = nullptr;
        for (size_t k = end; k > lineBegin && !last; k--)
            last = boxAt(boxes, k - 1);
        if (last) {
            float lineWidth = last->x + last->width / 2.0f;
            float shift = alignment == kGETextAlignmentRight ? labelWidth - lineWidth
                                                             : labelWidth / 2.0f - lineWidth / 2.0f;
            for (size_t k = lineBegin; k < end; k++) {
                if (boxAt(boxes, k))
                    shifts[k] = shift;
            }
        }
        lineBegin = end + 1;
    }
}

} // namespace ge
