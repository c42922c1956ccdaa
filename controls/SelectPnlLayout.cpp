/*
 * Lays out a select panel whose range panel and list panel share one rectangle, with the style
 * deciding which lies in front. A resize goes through setBounds to layoutPanel, which sizes the
 * check box, gives both panels their rectangle and then arranges the controls inside. The inner
 * layouts read the size of pnlRange or pnlList, so they must run after placeFrontAndBack.
 * m_inLayout keeps a pass from starting inside another one.
 */
#include "controls/SelectPnl.h"

#include <QFontMetrics>
#include <QWidget>

namespace controls {

using namespace platform;

namespace {
int textHeight(const Control* c) {
    return QFontMetrics(c->widget()->font()).height();
}

int rightOf(const Control* c) {
    return c->left() + c->width();
}
} // namespace

void TSelectPanel::setBounds(int left, int top, int width, int height) {
    GroupBox::setBounds(left, top, width, height);
    layoutPanel();
}

// Sizes the box to its caption, without the '&' that marks the shortcut letter and takes no room
// on screen. A text 60 pixels wide gives a width of 84. Left and top stay; layoutPanel may move
// the box later, keeping this width.
void TSelectPanel::sizeCheckBox() {
    const QFontMetrics fm(chkUserChoice->widget()->font());
    const QString shown = QString(chkUserChoice->caption()).remove(QLatin1Char('&'));
    chkUserChoice->setBounds(chkUserChoice->left(), chkUserChoice->top(), fm.horizontalAdvance(shown) + 24,
                             fm.height() + 2);
}

// Height comes before width here, the reverse of setBounds. Both panels get the same rectangle and
// neither is hidden, so the stacking order alone decides which one shows.
void TSelectPanel::placeFrontAndBack(Panel* front, Panel* back, int top, int height, int width) {
    front->setBounds(2, top, width, height);
    back->setBounds(2, top, width, height);
    front->widget()->raise();
    back->widget()->lower();
}

void TSelectPanel::layoutPanel() {
    // The font lookup below needs the panel's widget, so without one nothing is laid out.
    if (m_inLayout || !widget())
        return;
    m_inLayout = true;
    sizeCheckBox();
    const int captionHeight = textHeight(this);
    const int bevel = pnlRange->bevelWidth();
    switch (m_style) {
    case sp_Range:
    case sp_Discrete: {
        // With a caption 13 high, a bevel of 1 and a panel of 185 by 49, top is 16, h is 30 and w
        // is 180.
        const int top = captionHeight + 3;
        const int h = height() - top - bevel - 2;
        const int w = width() - 2 - bevel - 2;
        if (m_style == sp_Range) {
            placeFrontAndBack(pnlRange, pnlList, top, h, w);
            if (m_useVertical)
                verticalRangeLayout();
            else
                horizontalRangeLayout();
        } else {
            placeFrontAndBack(pnlList, pnlRange, top, h, w);
            listLayout();
        }
        break;
    }
    case sp_UserChoice: {
        chkUserChoice->setBounds(16, captionHeight + 3, chkUserChoice->width(), chkUserChoice->height());
        const int top = chkUserChoice->top() + textHeight(chkUserChoice) + 2;
        const int h = height() - top - 2;
        const int w = width() - 2 - 2;
        if (chkUserChoice->checked())
            placeFrontAndBack(pnlRange, pnlList, top, h, w);
        else
            placeFrontAndBack(pnlList, pnlRange, top, h, w);
        // Both panels are arranged whichever is in front, and the range is vertical here whatever
        // m_useVertical says.
        verticalRangeLayout();
        listLayout();
        break;
    }
    }
    m_inLayout = false;
}

void TSelectPanel::horizontalRangeLayout() {
    const int top = (pnlRange->height() - edBegin->height()) / 2;
    // lblBegin goes first because the free width below is counted from its new left edge.
    lblBegin->setBounds(2, top, lblBegin->width(), lblBegin->height());
    int edWidth = 0;
    if (m_canOpenWin) {
        const int free = pnlRange->width() - lblBegin->left() - lblBegin->width() - btnBegin->width() -
                         lblFinal->width() - btnFinal->width() - 8;
        edWidth = free / 2;
        edBegin->setBounds(rightOf(lblBegin) + 1, top, edWidth, edBegin->height());
        btnBegin->setBounds(rightOf(edBegin) + 2, top, btnBegin->width(), btnBegin->height());
        lblFinal->setBounds(rightOf(btnBegin) + 2, top, lblFinal->width(), lblFinal->height());
    } else {
        const int free = pnlRange->width() - lblBegin->left() - lblBegin->width() - lblFinal->width() - 4;
        edWidth = free / 2;
        edBegin->setBounds(rightOf(lblBegin) + 1, top, edWidth, edBegin->height());
        lblFinal->setBounds(rightOf(edBegin) + 4, top, lblFinal->width(), lblFinal->height());
    }
    edFinal->setBounds(rightOf(lblFinal) + 2, top, edWidth, edFinal->height());
    btnFinal->setBounds(rightOf(edFinal) + 2, top, btnFinal->width(), btnFinal->height());
}

void TSelectPanel::verticalRangeLayout() {
    // The height left over is split into three gaps: above, between and below the rows. With 80
    // pixels and edits of 20, gap is 13.
    const int gap = (pnlRange->height() - edBegin->height() - edFinal->height()) / 3;
    lblBegin->setBounds(2, gap, lblBegin->width(), lblBegin->height());
    const int buttons = m_canOpenWin ? btnBegin->width() + 4 : 2;
    const int edWidth = pnlRange->width() - lblBegin->left() - lblBegin->width() - buttons;
    edBegin->setBounds(rightOf(lblBegin) + 2, gap, edWidth, edBegin->height());
    btnBegin->setBounds(rightOf(edBegin) + 1, gap, btnBegin->width(), btnBegin->height());
    // lblBegin->top() is the gap just set, so the second row starts at 13 + 13 + 20 = 46.
    const int finalTop = gap + lblBegin->top() + edBegin->height();
    lblFinal->setBounds(lblBegin->left(), finalTop, lblFinal->width(), lblFinal->height());
    edFinal->setBounds(edBegin->left(), finalTop, edWidth, edFinal->height());
    btnFinal->setBounds(btnBegin->left(), finalTop, btnFinal->width(), btnFinal->height());
}

void TSelectPanel::listLayout() {
    // With pnlList 180 wide, ListBox at left 0 and a button of 20, the list gets 157 and the
    // buttons start at 159.
    const int listWidth = pnlList->width() - ListBox->left() - btnList->width() - 3;
    ListBox->setBounds(ListBox->left(), 0, listWidth, pnlList->height());
    btnList->setBounds(ListBox->width() + 2, ListBox->top(), btnList->width(), btnList->height());
    btnDelete->setBounds(btnList->left(), btnList->top() + btnList->height(), btnDelete->width(),
                         btnDelete->height());
    btnClear->setBounds(btnList->left(), btnDelete->top() + btnDelete->height(), btnClear->width(),
                        btnClear->height());
}

} // namespace controls
