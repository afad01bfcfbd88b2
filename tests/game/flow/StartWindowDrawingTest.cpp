// What the start window draws, read from its pixels: every caption stands
// out from what lies behind it, under the mouse and held down too; a button
// that cannot be used looks it; the open list and the tick can be read.
#include "game/StartWindowFixture.h"
#include "support/RecordingMessageBoxes.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QImage>
#include <QTest>
#include <QToolButton>

#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// Lightness steps (of 255) by which a caption must stand out to be read:
// white on the panel's grey stands out by 112.
constexpr int kReadable = 90;

// A caption measured against the same place drawn without it.
struct TCaptionPixels {
    int Contrast = 0;  // the largest difference in lightness
    int Lightness = 0; // the caption's own lightness where it differs most
};

TCaptionPixels Measure(const QImage& with, const QImage& without)
{
    TCaptionPixels caption;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x) {
            const int shown = qGray(with.pixel(x, y));
            const int difference = std::abs(shown - qGray(without.pixel(x, y)));
            if (difference > caption.Contrast)
                caption = {difference, shown};
        }
    return caption;
}

struct TStartWindowDrawing : TStartWindowFixture {
    TRecordingMessageBoxes boxes;

    void ShowChooser(std::initializer_list<const char*> profiles)
    {
        for (const char* name : profiles)
            AddProfileFile(name);
        MakeChooser();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        MouseAway();
    }
    // Over the form's title, clear of every control.
    void MouseAway() { QTest::mouseMove(form.get(), QPoint(100, 20)); }

    // The widget as the form shows it, the form's own background behind it.
    QImage Grab(QWidget* widget) const
    {
        const QRect area(widget->mapTo(form.get(), QPoint(0, 0)), widget->size());
        return form->grab(area).toImage();
    }
    // The widget drawn with its caption, and drawn again with `hide` taking
    // the caption away for a moment.
    TCaptionPixels Caption(QWidget* widget, const std::function<void(bool)>& hide) const
    {
        const QImage with = Grab(widget);
        hide(true);
        const QImage without = Grab(widget);
        hide(false);
        return Measure(with, without);
    }
    TCaptionPixels Caption(QToolButton* button) const
    {
        const QString text = button->text();
        return Caption(button, [&](bool hidden) { button->setText(hidden ? QString() : text); });
    }
};

} // namespace

TEST_F(TStartWindowDrawing, EveryButtonsCaptionCanBeReadUnderTheMouseAndHeldDown)
{
    ShowChooser({"alpha", "beta"});
    for (QToolButton* button : {form->btnZamknij, form->btnOK, form->btnDodaj, form->btnUsun}) {
        SCOPED_TRACE(button->text().toStdString());
        const QPoint centre = button->rect().center();
        EXPECT_GE(Caption(button).Contrast, kReadable) << "resting";

        QTest::mouseMove(button, centre);
        ASSERT_TRUE(button->underMouse());
        EXPECT_GE(Caption(button).Contrast, kReadable) << "under the mouse";

        QTest::mousePress(button, Qt::LeftButton, {}, centre);
        ASSERT_TRUE(button->isDown());
        EXPECT_GE(Caption(button).Contrast, kReadable) << "held down";

        // Let go off the button: nothing is clicked.
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(-20, -20));
        ASSERT_FALSE(button->isDown());
        MouseAway();
    }
    EXPECT_FALSE(form->OkPressed);
    EXPECT_FALSE(form->QuitRequested);
    EXPECT_TRUE(boxes.Boxes.empty());
}

TEST_F(TStartWindowDrawing, OkWithoutAProfileHasAGreyedCaption)
{
    ShowChooser({});
    ASSERT_FALSE(form->btnOK->isEnabled());
    const TCaptionPixels disabled = Caption(form->btnOK);
    form->btnOK->setEnabled(true);
    const TCaptionPixels enabled = Caption(form->btnOK);
    form->btnOK->setEnabled(false);

    EXPECT_GE(enabled.Lightness - disabled.Lightness, 50);
    EXPECT_GE(disabled.Contrast, 25) << "greyed, yet still there";
}

// The current entry, and the one the mouse moves onto, are marked by a bar
// that sets them apart from the others; every entry stays readable.
TEST_F(TStartWindowDrawing, TheOpenListCanBeReadAndShowsItsHighlight)
{
    ShowChooser({"alpha", "beta", "gamma"});
    form->cmbProfil->showPopup();
    QAbstractItemView* list = form->cmbProfil->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));

    for (int highlighted : {0, 2}) {
        SCOPED_TRACE(highlighted);
        if (highlighted != list->currentIndex().row()) {
            QTest::mouseMove(list->viewport(), list->visualRect(list->model()->index(highlighted, 0)).center());
            ASSERT_EQ(list->currentIndex().row(), highlighted) << "the entry under the mouse";
        }
        std::vector<int> barLightness;
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            SCOPED_TRACE(row);
            const QRect entry = list->visualRect(list->model()->index(row, 0));
            const QString text = form->cmbProfil->itemText(row);
            auto grab = [&] { return list->viewport()->grab(entry).toImage(); };
            const QImage with = grab();
            form->cmbProfil->setItemText(row, QString());
            const QImage without = grab();
            form->cmbProfil->setItemText(row, text);
            EXPECT_GE(Measure(with, without).Contrast, kReadable);
            barLightness.push_back(qGray(without.pixel(without.width() / 2, without.height() / 2)));
        }
        for (int row = 0; row < static_cast<int>(barLightness.size()); ++row) {
            if (row != highlighted) {
                EXPECT_GE(std::abs(barLightness[highlighted] - barLightness[row]), kReadable) << row;
            }
        }
    }
    form->cmbProfil->hidePopup();
}

TEST_F(TStartWindowDrawing, TheTickCanBeSeenAndTheCaptionStaysWhite)
{
    ShowChooser({"alpha"});
    QCheckBox* remember = form->chkZapamietaj;
    remember->setChecked(true);
    const TCaptionPixels tick = Caption(remember, [&](bool hidden) { remember->setChecked(!hidden); });
    EXPECT_GE(tick.Contrast, kReadable);

    const QString text = remember->text();
    const TCaptionPixels caption = Caption(remember, [&](bool hidden) { remember->setText(hidden ? "" : text); });
    EXPECT_GE(caption.Contrast, kReadable);
    EXPECT_GE(caption.Lightness, 240);
}
