/*
 * Checks the dialog templates as plain data, without making a window. One test runs
 * TemplateProblems over all the templates it gathers, and another holds their help contexts
 * against a fixed table. The last feeds the same checker a deliberately faulty template, to show
 * that a clean result means something.
 */
#include "core/WinTypes.h"
#include "resources/Resources.h"
#include "resources/Tamro.h"
#include "support/AllTemplates.h"

#include <QTest>

#include <map>
#include <set>

using namespace varko;

// Every template the program has, walked as the layer would walk it when it makes the window.
class TemplatesTest : public QObject {
    Q_OBJECT
private slots:
    void everyTemplateIsSound();
    void helpButtonsHaveTheirContext();
    void problemsAreFound();
};

void TemplatesTest::everyTemplateIsSound()
{
    std::vector<const TDialogTemplate*> all = test::AllDialogTemplates();
    // Added by hand to the gathered list; the help context test below goes without it.
    all.push_back(&TamroTemplate());
    std::set<int> ids;
    for (const TDialogTemplate* t : all) {
        // The set refuses a number it already holds, so second is false for a repeated template
        // id.
        QVERIFY2(ids.insert(t->id).second, qPrintable(QString("template %1 twice").arg(t->id)));
        for (const std::string& problem : TemplateProblems(*t))
            QFAIL(qPrintable(QString("template %1: %2").arg(t->id).arg(QString::fromStdString(problem))));
    }
}

void TemplatesTest::helpButtonsHaveTheirContext()
{
    // The help contexts of the dialogs' Help buttons, by template number.
    const std::map<int, int> contexts{{105, 2},  {700, 3},  {701, 4},  {702, 5},  {100, 6},  {101, 7},  {704, 8},
                                      {107, 9},  {703, 10}, {705, 11}, {744, 12}, {751, 18}, {740, 22}, {764, 24},
                                      {762, 25}, {631, 28}, {767, 30}, {768, 31}, {770, 32}, {769, 33}};
    for (const TDialogTemplate* t : test::AllDialogTemplates()) {
        const auto expected = contexts.find(t->id);
        // A template missing from the table must have context 0, so a new dialog with help needs
        // an entry here.
        QCOMPARE(t->helpContext, expected == contexts.end() ? 0 : expected->second);
        bool helpButton = false;
        for (const TControlSpec& spec : t->controls)
            helpButton = helpButton || (spec.id == IDHELP && spec.kind == ControlKind::PushButton);
        // Holds both ways: a context without a Help button fails, and so does a button without a
        // context.
        QVERIFY2(helpButton == (t->helpContext != 0), qPrintable(QString("template %1").arg(t->id)));
    }
}

void TemplatesTest::problemsAreFound()
{
    using K = ControlKind;
    // The edit ends at 60 + 38 = 98, past the box's right edge at 50 + 40 = 90.
    const TDialogTemplate faulty{
        1, "Faulty", 0, 0, 100, 60,
        {
            {101, K::RadioButton, StyleNone, "&a", 4, 4, 40, 10},              // before any group
            {102, K::CheckBox, StyleSorted, "&b", 4, 16, 40, 10},              // a list's style
            {103, K::GroupBox, StyleNone, "Box", 50, 4, 40, 30},
            {104, K::Edit, StyleBorder, "", 60, 20, 38, 12},                   // sticks out of the box
            {104, K::Static, StyleNone, "x", 4, 40, 0, 0},                     // same id, no rectangle
            {105, K::Static, StyleNone, "y", 4, 50, 10, 8, 0, 4},              // a limit on a static
        },
    };
    const std::vector<std::string> problems = TemplateProblems(faulty);
    // Controls 101, 102 and 105 and the edit give one problem each, and the second 104 gives two.
    QCOMPARE(problems.size(), std::size_t(6));
}

// No application object is needed, as no widget is created.
QTEST_APPLESS_MAIN(TemplatesTest)
#include "tst_templates.moc"
