/*
 * Builds the program's windows, opens the dinner date chooser and saves screenshots of the
 * chooser, the booking entry dialog, the change dialog and the day sheet, then destroys the
 * windows.
 */
#include "app/Globals.h"
#include "app/TfrmAvvio.h"
#include "bookings/BookingDialogs.h"
#include "bookings/DateChooser.h"
#include "bookings/DaySheet.h"
#include "support/VelmoraTest.h"
#include <QCalendarWidget>
#include <QPushButton>
#include <QLineEdit>
#include <QTest>
#include "ui/Widgets.h"
TEST_F(VelmoraTest, Shots) {
  app::createWindows();
  DateChooser *c = chooserOf(MealService::Dinner);
  app::switchWindow(frmAvvio, c);
  c->resize(1016,713); c->grab().save("/tmp/shots/chooser.png");
  c->btnApriPreventivi->click();
  DaySheet *s = sheetOf(MealService::Dinner);
  fake.onModal([](QDialog *d){ auto *e=static_cast<BookingEntryDialog*>(d); QTest::keyClicks(e->txtTotPersone,"4"); QTest::keyClicks(e->txtCliente,"Rossi"); d->grab().save("/tmp/shots/entry.png"); e->btnConferma->click();});
  QTest::mouseClick(s->table(12).picLibero, Qt::LeftButton);
  fake.onModal([](QDialog *d){ d->grab().save("/tmp/shots/change.png");});
  // Table 12 was booked by the entry handler above, so clicking its booked picture opens the
  // change dialog, whose handler only grabs it.
  QTest::mouseClick(s->table(12).picPrenotato, Qt::LeftButton);
  s->resize(1016,713); s->grab().save("/tmp/shots/sheet.png");
  app::destroyWindows();
}
