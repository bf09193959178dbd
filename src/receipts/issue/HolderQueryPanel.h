#pragma once

#include "HolderQuery.h"

#include <QGroupBox>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class Session;

// The query panel of the issue window (objectName "Frame2"): for a receipt number or a
// book number, the department, recipient and date of its issue by the manager group
// the window has chosen. It lies over the frame it covers while shown and follows that
// frame's place and size.
class HolderQueryPanel : public QGroupBox {
    Q_OBJECT
public:
    // managerId gives the group chosen in the window, 0 before one is.
    HolderQueryPanel(Session &session, std::function<int()> managerId, QWidget *covered, QWidget *parent);

    // Shows the panel afresh over the covered frame: query by receipt, no number, no result.
    void showOver();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildKindFrame();
    QWidget *buildResultFrame();
    void chooseKind(HolderQuery::By by);
    void onQuery();
    void showHolder(const std::optional<HolderQuery::Holder> &holder);

    Session &session_;
    HolderQuery logic_;
    std::function<int()> managerId_;
    QWidget *covered_;

    QRadioButton *byReceipt_;   // Option2
    QRadioButton *byBook_;      // Option3
    QLabel *numberLabel_;       // Label6
    QLineEdit *number_;         // Text4
    QPushButton *query_;        // Command10
    QPushButton *close_;        // Command11
    QLabel *department_;        // Label7
    QLabel *recipient_;         // Label8
    QLabel *issuedAt_;          // Label9
};
