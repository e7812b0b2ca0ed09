/*
 * Checks how MiniHtmlParser cuts markup into runs of text, each with the tags open around it. A
 * test passes markup to Describe, which parses it and writes the segments back as one string, so
 * that a whole result is compared at once. What forms no complete tag must come back as plain
 * text.
 */
#include <gmock/gmock.h>

#include "platform/engine/base/Text.h"
#include "ui/richtext/MiniHtmlParser.h"

namespace ferro {
namespace {

/// Each segment as "text{tag key=value;tag}".
std::string Describe(std::string_view markup) {
    std::string description;
    MiniHtmlParser parser;
    for (const auto& [text, tags] : parser.Parse(ToUtf16(markup))) {
        description += ToUtf8(text) + "{";
        for (const auto& tag : tags) {
            description += (tag == tags.front() ? "" : ";") + tag->atom_name;
            for (const auto& [key, value] : tag->attr_list) description += " " + key + "=" + value;
        }
        description += "}";
    }
    return description;
}

std::string Repeated(std::string_view text, int count) {
    std::string result;
    while (count-- > 0) result += text;
    return result;
}

TEST(MiniHtmlParser, GivesEachRunTheTagsAroundIt) {
    // A closing tag ends the innermost open one whatever its name, so one named other closes b. A
    // backslash keeps a closing tag as text and stays in the result itself. An empty pair gives no
    // segment, while a self-closing tag gives one without text.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"ab<font color=\"#fff\">cd<b>ef</b></font>g<sprite a='1' a='2'/>",
         "ab{}cd{font color=#fff}ef{font color=#fff;b}g{}{sprite a=1 a=2}"},
        {"<b>x</other \t><i></i><u>y</>", "x{b}y{u}"},
        {"<f size\t= '26'c=\"\" >x</f>", "x{f size=26 c=}"},
        {R"(<f v="a\"<b>'</b>">x\</f>y</f>)", R"(x\</f>y{f v=a\"<b>'</b>})"},
        {"<x/><y />", "{x}{y}"},
        {"a<b>c<i>d</i>e", "a<b>c{}d{i}e{}"},
        {"<b><i>x</i>", "<b>{}x{i}"},
    };
    for (const auto& [markup, segments] : cases) EXPECT_EQ(Describe(markup), segments);
}

TEST(MiniHtmlParser, WhatIsNoCompleteTagIsText) {
    for (const std::string markup :
         {"< b>x</b>", "<1>x</1>", "</b>", "<>", "<f a=1>x</f>", "<f a>x</f>", "<x/ >", "<b", "<f a='", "<f a='1'",
          "<b>x", "<b>x</", "<b>x</b", "<h1>x</h>", "<b>x</b c></b>"}) {
        EXPECT_EQ(Describe(markup), markup + "{}");
    }
}

TEST(MiniHtmlParser, SurvivesDeepAndUnclosedNesting) {
    const std::string unclosed = Repeated("<b>", 100000);
    EXPECT_EQ(Describe(unclosed), unclosed + "{}");

    // Only the innermost kDeepestNesting pairs around x count as tags; the outer ones stay as text
    // on both sides of it.
    const int beyond = 100000 - MiniHtmlParser::kDeepestNesting;
    EXPECT_EQ(Describe(unclosed + "x" + Repeated("</b>", 100000)),
              Repeated("<b>", beyond) + "x" + Repeated("</b>", beyond) + "{b" +
                  Repeated(";b", MiniHtmlParser::kDeepestNesting - 1) + "}");
}

}  // namespace
}  // namespace ferro
