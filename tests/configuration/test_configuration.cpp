/*
 * Tests loading the configuration, both from the built-in resource and from XML text. It checks
 * the items and values produced, the typed getters, how ill-formed items are reported through the
 * user-message sink, and which streams throw. The fixture routes messages into RecordingMessages
 * and frees the shared configuration around each test. So each test that calls GetConfiguration
 * reads the built-in resource afresh, and messages can be checked as a plain list of texts.
 */
#include "document/Configuration.h"
#include "document/Errors.h"
#include "document/UserMessages.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Records the text of every message and answers Ok, so loading never waits on a user; kind and
// buttons are ignored.
class RecordingMessages : public UserMessages
{
public:
    QStringList shown;
    MessageButton ask(MessageKind, const QString &text, MessageButtons, MessageButton) override
    {
        shown << text;
        return MessageButton::Ok;
    }
};

class ConfigurationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The sink is installed before FreeConfiguration, so anything reported while a test loads
        // lands in shown.
        setUserMessages(&messages);
        FreeConfiguration();
    }
    void TearDown() override
    {
        // Freed while messages still exists, since the sink points at this fixture's member.
        FreeConfiguration();
        setUserMessages(nullptr);
    }
    RecordingMessages messages;
};

} // namespace

// Every item of the built-in resource, with its value.
TEST_F(ConfigurationTest, BuiltInItems)
{
    // Checked both ways: every key here must exist with exactly this value, and the two counts of
    // 61 below mean the resource holds nothing beyond these.
    const std::pair<const char *, const char *> items[] = {
        {"CIT", ""},
        {"NumerKonkursu", "5"},
        {"DataKonkursu", "2009-12-16"},
        {"UseAZ4", "Tak"},
        {"UseBZ4", "Nie"},
        {"NumberOfJobTargets", "5"},
        {"JobTarget1", "1) Wejście osób niepełnosprawnych (beneficjentów projektu) na rynek pracy"},
        {"JobTarget2", "2) Zwiększenie samodzielności osób niepełnosprawnych (beneficjentów projektu)"},
        {"JobTarget3", "3) Rozwijanie form integracji społecznej osób niepełnosprawnych"},
        {"JobTarget4", "4) Poprawa jakości funkcjonowania otoczenia osób niepełnosprawnych"},
        {"JobTarget5", "5) Upowszechnianie pozytywnych postaw społecznych wobec osób niepełnosprawnych i wiedzy dotyczącej niepełnosprawności"},
        {"JobTarget0_ProjectModes", "\"Projekt wieloletni\""},
        {"JobTarget1_ProjectModes", "\"Projekt jednoroczny\",\"Projekt wieloletni\""},
        {"JobTarget2_ProjectModes", "\"Projekt jednoroczny\",\"Projekt wieloletni\""},
        {"JobTarget3_ProjectModes", "\"Projekt jednoroczny\""},
        {"JobTarget4_ProjectModes", "\"Projekt jednoroczny\""},
        {"JobTarget5_ProjectModes", "\"Projekt jednoroczny\""},
        {"NumberOfProjectModes", "2"},
        {"ProjectMode1_name", "Projekt wieloletni"},
        {"ProjectMode2_name", "Projekt jednoroczny"},
        {"ProjectMode1_IdSuffix", "WieleLat"},
        {"ProjectMode2_IdSuffix", "JedenRok"},
        {"NumberOfPeriodesJedenRok", "1"},
        {"NumberOfPeriodesWieleLat", "3"},
        {"SkipPeriodesCountJedenRok", "0"},
        {"SkipPeriodesCountWieleLat", "1"},
        {"PeriodesSelectorDescriptionJedenRok", "Projekt roczny obejmuje okres od dnia 1 stycznia do dnia 31 grudnia.\r\nRok:"},
        {"PeriodesSelectorDescriptionWieleLat",
         "Zadanie może obejmować od dwóch do trzech okresów, o przedziałach czasowych:\r\n"
         "  1) od dnia 1 stycznia 2010 roku do dnia 31 marca 2011 roku,\r\n"
         "  2) od dnia 1 kwietnia 2011 roku do dnia 31 marca 2012 roku,\r\n"
         "  3) od dnia 1 kwietnia 2012 roku do dnia 31 marca 2013 roku,\r\n"
         "\r\n"
         "Na ile okresów to zadanie zostało zaplanowane:"},
        {"PeriodesSelectorPeriod1JedenRok", "Rok 2010"},
        {"PeriodesSelectorPeriod1WieleLat", "1 okres, nieczynny"},
        {"PeriodesSelectorPeriod2WieleLat", "2 okresy, łącznie od dnia 1 stycznia 2010 roku do dnia 31 marca 2012 roku"},
        {"PeriodesSelectorPeriod3WieleLat", "3 okresy, łącznie od dnia 1 stycznia 2010 roku do dnia 31 marca 2013 roku"},
        {"PeriodesSelectorPeriod4WieleLat", "4 okresy, nieczynny"},
        {"PeriodesSelectorPeriod5WieleLat", "5 okresów, nieczynny"},
        {"Period1TabNameJedenRok", "Rok 2010"},
        {"Period1TabNameWieleLat", "Okres od 1 stycznia 2010 roku do dnia 31 marca 2011 roku"},
        {"Period2TabNameWieleLat", "Okres od 1 kwietnia 2011 roku do dnia 31 marca 2012 roku"},
        {"Period3TabNameWieleLat", "Okres od 1 kwietnia 2012 roku do dnia 31 marca 2013 roku"},
        {"Period4TabNameWieleLat", "? Rok 4 ?"},
        {"Period5TabNameWieleLat", "? Rok 5 ?"},
        {"Print_B3_Period1JedenRok", "w roku 2010"},
        {"Print_B3_Period1WieleLat", "okresie od 1 stycznia 2010 roku do dnia 31 marca 2011 roku"},
        {"Print_B3_Period2WieleLat", "okresie od 1 kwietnia 2011 roku do dnia 31 marca 2012 roku"},
        {"Print_B3_Period3WieleLat", "okresie od 1 kwietnia 2012 roku do dnia 31 marca 2013 roku"},
        {"Print_B3_Period4WieleLat", "? ???? ?"},
        {"Print_B3_Period5WieleLat", "? ???? ?"},
        {"AZ4_DescriptionJedenRok", "Harmonogram dla roku 2010."},
        {"AZ4_DescriptionWieleLat", "Harmonogram dla okresu od 1 stycznia 2010 roku do dnia 31 marca 2011 roku."},
        {"AZ4_PierwszyRokJedenRok", "2010"},
        {"AZ4_PierwszyRokWieleLat", "2010"},
        {"AZ4_Rok1_MiesiaceJedenRok", "I,II,III,IV,V,VI,VII,VIII,IX,X,XI,XII"},
        {"AZ4_Rok1_MiesiaceWieleLat", "I,II,III,IV,V,VI,VII,VIII,IX,X,XI,XII"},
        {"AZ4_Rok2_MiesiaceWieleLat", "I,II,III"},
        {"BZ5_DescriptionJedenRok", "Budżet dla roku 2010."},
        {"BZ5_DescriptionWieleLat", "Budżet dla okresu od 1 stycznia 2010 roku do dnia 31 marca 2011 roku."},
        {"BZ5_Periode1JedenRok", "roku 2010"},
        {"BZ5_Periode1WieleLat", "okresie od 2010-01-01 do 2011-03-31"},
        {"BZ5_Section1.Percentage", "10"},
        {"BZ5_Section4.Percentage", "10"},
        {"BZ5_Section5.Percentage", "10"},
        {"BZ5_Section6.Percentage", "5"},
    };
    TConfiguration &config = GetConfiguration();
    EXPECT_EQ(config.Count(), 61);
    for (const auto &[key, value] : items) {
        const QString k = QString::fromUtf8(key);
        EXPECT_TRUE(config.Exists(k)) << key;
        EXPECT_EQ(ConfigItem(k).Value, QString::fromUtf8(value)) << key;
        // CIT is the only item that may be edited; every other built-in item is read-only.
        EXPECT_EQ(ConfigItem(k).ReadOnly, k != QLatin1String("CIT")) << key;
    }
    EXPECT_EQ(std::size(items), 61u);
    // Loading the built-in resource must report nothing.
    EXPECT_TRUE(messages.shown.isEmpty());

    // Group is a dotted path of nested group ids, innermost first, as the nested-group test below
    // shows.
    EXPECT_EQ(ConfigItem("NumberOfPeriodesWieleLat").Group, QStringLiteral("PeriodesMode1.Periodes"));
    EXPECT_EQ(ConfigItem("UseAZ4").Group, QStringLiteral("Attachments"));
    EXPECT_TRUE(ConfigItem("UseAZ4").AsBoolean());
    EXPECT_FALSE(ConfigItem("UseBZ4").AsBoolean());
    EXPECT_EQ(ConfigItem("NumberOfPeriodesWieleLat").AsInteger(), 3);
    EXPECT_TRUE(ConfigItem("DataKonkursu").IsDate());
    EXPECT_EQ(ConfigItem("DataKonkursu").AsDate(), QDate(2009, 12, 16));
    EXPECT_EQ(ConfigItem("BZ5_Section6.Percentage").AsFloat(), 5.0);
    EXPECT_FALSE(ConfigItem("JobTarget1").Name.isEmpty());
}

TEST_F(ConfigurationTest, MissingKeyYieldsEmptyItemThatStays)
{
    TConfiguration &config = GetConfiguration();
    EXPECT_FALSE(config.Exists("useaz4"));
    const TConfigurationItem &item = ConfigItem("useaz4"); // keys are case-sensitive
    // A missing key yields an empty item rather than an error, and each getter on empty text gives
    // 0, false or not-a-date.
    EXPECT_TRUE(item.Value.isEmpty());
    EXPECT_EQ(item.AsInteger(), 0);
    EXPECT_EQ(item.AsFloat(), 0.0);
    EXPECT_FALSE(item.AsBoolean());
    EXPECT_FALSE(item.IsFloat());
    EXPECT_FALSE(item.IsDate());
    // The failed lookup inserted the item, so the key now exists; anything that relies on Exists
    // must check before calling ConfigItem.
    EXPECT_TRUE(config.Exists("useaz4"));
    // GetConfiguration returns the same instance on every call until it is freed.
    EXPECT_EQ(&GetConfiguration(), &config); // one instance
}

TEST_F(ConfigurationTest, ValueGetters)
{
    const char *xmlText = "<configuration>"
                          "<item id=\"a\"><value>Tak</value></item><item id=\"b\"><value>TAK</value></item>"
                          "<item id=\"c\"><value>true</value></item><item id=\"d\"><value>1</value></item>"
                          "<item id=\"e\"><value>2,5</value></item><item id=\"f\"><value>Nie</value></item>"
                          "<item id=\"g\"><value>false</value></item><item id=\"h\"><value>0</value></item>"
                          "<item id=\"i\"><value>może</value></item><item id=\"j\"><value>7,5</value></item>"
                          "<item id=\"k\"><value>10</value></item><item id=\"l\"><value>7.5</value></item>"
                          "<item id=\"m\"><value>2009-02-30</value></item><item id=\"n\"><value>2009-2-3</value></item>"
                          "</configuration>";
    // Built from raw XML text, apart from the shared configuration.
    TConfiguration config(xmlText);
    // AsBoolean accepts "Tak" in any letter case, "true", and nonzero numbers, including the comma
    // decimal "2,5".
    for (const char *id : {"a", "b", "c", "d", "e"})
        EXPECT_TRUE(config.GetItem(id).AsBoolean()) << id;
    // Any other text is false, and so is the missing id "j0", which yields an empty item.
    for (const char *id : {"f", "g", "h", "i", "j0"})
        EXPECT_FALSE(config.GetItem(id).AsBoolean()) << id;
    EXPECT_TRUE(config.GetItem("j").IsFloat());
    EXPECT_EQ(config.GetItem("j").AsFloat(), 7.5);
    EXPECT_EQ(config.GetItem("k").AsFloat(), 10.0);
    EXPECT_EQ(config.GetItem("k").AsInteger(), 10);
    EXPECT_FALSE(config.GetItem("l").IsFloat()); // the decimal separator is a comma
    // AsInteger gives 0 for text that is not a whole number rather than truncating 7,5 to 7.
    EXPECT_EQ(config.GetItem("j").AsInteger(), 0);
    // An impossible day is rejected, while a month and day without leading zeros are accepted.
    EXPECT_FALSE(config.GetItem("m").IsDate());
    EXPECT_TRUE(config.GetItem("n").IsDate());
}

TEST_F(ConfigurationTest, ItemsWithoutIdAreReportedOnceAndSkipped)
{
    // An XML declaration and a comment before the items must be tolerated.
    const char *xmlText = "<?xml version=\"1.0\"?><configuration>"
                          "<!-- a comment --><item id=\"first\"><value>1</value></item>"
                          "<item><value>no id</value></item>"
                          "<group id=\"outer\"><group name=\"no id\"><item id=\"lost\"><value>x</value></item></group>"
                          "<group id=\"inner\"><item id=\"nested\"><x><value>deep</value></x></item></group></group>"
                          "<item id=\"first\"><value>2</value></item>"
                          "</configuration>";
    TConfiguration config(xmlText);
    // Each fault is reported exactly once: one for the item without an id, one for the group
    // without an id. Everything inside that group, such as "lost", is skipped.
    EXPECT_EQ(messages.shown, (QStringList{"TConfigurationItem.Create() >> passed node have no ID!",
                                           "TConfigurationItem.Create() >> passed node parent group have no ID!"}));
    EXPECT_EQ(config.GetItem("first").Value, QStringLiteral("1")); // the first of two equal ids wins
    EXPECT_FALSE(config.Exists("lost"));
    // The value is found inside a wrapper element, not only as a direct child of the item.
    EXPECT_EQ(config.GetItem("nested").Value, QStringLiteral("deep"));
    EXPECT_EQ(config.GetItem("nested").Group, QStringLiteral("inner.outer"));
}

TEST_F(ConfigurationTest, MalformedStreamsThrow)
{
    // Empty text, blanks only, an unclosed root, binary bytes and mismatched tags each throw
    // EXmlError rather than yielding an empty configuration.
    for (const char *text : {"", "   ", "<configuration>", "\x01\x02\xff", "<a></b>"})
        EXPECT_THROW(TConfiguration{QByteArray(text)}, EXmlError) << text;
    // A well-formed root with no items is valid and loads zero items.
    TConfiguration empty("<configuration/>");
    EXPECT_EQ(empty.Count(), 0);
}
